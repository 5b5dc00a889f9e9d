/*
 * Checks what granting a package id does to the profile, and in which order the callback, the
 * announcement, the save and the redraw follow. The fixture puts its own profile and small tables
 * in place of the global ones and attaches a listener to a scene. Grant deletes the save file
 * before each call, so the listener can tell from the file's existence whether the save has
 * happened yet. Callback and listener write to one shared log, which makes their relative order
 * comparable.
 */
#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/OOFormArray.h"
#include "data/TableManager.h"
#include "data/TableStorePackage.h"
#include "engine/scene/Node.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "platform/PlatformManager.h"

namespace {

// One list for the whole program, so SetUp has to empty it or entries of an earlier test would
// remain.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

/// Listens for the grant's two messages and notes whether a save file existed
/// when each arrived (Grant removes it first, so the order of the save shows).
class GrantListener : public YmComponent {
public:
    static GrantListener* create(GameSaver* saver)
    {
        auto* l = new GrantListener();
        l->mSaver = saver;
        l->init();
        l->autorelease();
        l->setName("GrantListener");
        return l;
    }
    bool init() override
    {
        BindMessage("PkgGranted", &GrantListener::OnGranted);
        BindMessage("UpdateUI", &GrantListener::OnUpdateUI);
        return true;
    }
    void OnGranted(va_list args)
    {
        // The sender has to pass the id as an int; va_arg with a type that does not match is
        // undefined behaviour.
        int id = va_arg(args, int);
        Log().push_back("PkgGranted " + std::to_string(id) + Saved());
    }
    void OnUpdateUI(va_list) { Log().push_back("UpdateUI" + Saved()); }
    // Looks at the disk at the moment the message arrives. Hence "PkgGranted 17" without a suffix
    // means announced before the save, and "UpdateUI saved" means redrawn after it.
    std::string Saved() const { return std::filesystem::exists(mSaver->GetSavePath()) ? " saved" : ""; }
    GameSaver* mSaver = nullptr;
};

class GrantPkg : public platformtest::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        Log().clear();
        // GrantPkg works on the global profile, so the fixture's own is swapped in and the old
        // pointer kept for TearDown.
        mOldProfile = GameDataCenter::mInstance;
        GameDataCenter::mInstance = &mProfile;
        mProfile.ReadData();
        // Three rows share the id 17, so one package grants several things: 300 gold, 15 gems and
        // two of item 203.
        TableStorePackage::LoadTable(
            OOFormArray::GetForm("mID\tmObjID\tmAmount\r\n17\t1\t300\r\n17\t2\t15\r\n17\t203\t2\r\n"));
        // Row 2200 exists on purpose, to show that the id itself is refused and not just missing.
        // Row 2205 has a negative amount for the below-zero test.
        TableManager::CheckStoreExchange(OOFormArray::GetForm(
            "mID\tmItemAmount\tmBuyPrice\r\n2200\t50\t1\r\n2201\t120\t6\r\n2205\t-5\t1\r\n"));
        mScene = YmEngine::getInstance()->createComponentScene(nullptr);
        engine::Node* owner = engine::Node::create();
        mScene->mMainLayer->addChild(owner);
        GrantListener* l = GrantListener::create(&mSaver);
        owner->addComponent(l);
        l->ListenMessage();
    }
    void TearDown() override
    {
        // The callback is static and may hold references to a finished test's local variables, so
        // it must not outlive the test.
        PlatformManager::mGrantCallback = nullptr;
        // mProfile dies with the fixture; the global pointer must stop pointing at it before then.
        GameDataCenter::mInstance = mOldProfile;
        TableStorePackage::LoadTable(nullptr);
        TableManager::ClearAllTables();
        PlatformTest::TearDown();
    }
    void Grant(int id)
    {
        std::filesystem::remove(mSaver.GetSavePath());
        PlatformManager::GrantPkg(id);
    }
    /// Gems as a new run would read them from the file; -1 without a file.
    int SavedGems() const
    {
        // -1 keeps "no file was written" apart from a saved balance of 0.
        if (!std::filesystem::exists(mSaver.GetSavePath())) return -1;
        // A second saver with the same key sees only what is in the file, not what mSaver holds in
        // memory.
        GameSaver reader("profile-key");
        reader.ReadGame();
        return GameDataCenter(&reader).getGem();
    }

    // Declared before the profile that points to it, so it is built first and destroyed last.
    GameSaver mSaver{"profile-key"};
    GameDataCenter mProfile{&mSaver};
    GameDataCenter* mOldProfile = nullptr;
    YmScene* mScene = nullptr;
};

TEST_F(GrantPkg, GrantsThenAnnouncesSavesAndRedraws)
{
    const struct {
        int id;
        int gold, gems, items203;
    } cases[] = {
        {2201, 0, 120, 0}, // gem exchange
        {17, 300, 15, 2},  // package contents from the package table
        {5, 0, 0, 0},      // neither: nothing granted, the rest still happens
        {2200, 0, 0, 0},   // exchanges start above 2200
        {2299, 0, 0, 0},   // no such exchange
        {10, 0, 0, 0},     {31, 0, 0, 0}, {-17, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Log().clear();
        // Balances carry over from case to case, so only differences are compared: gems stand at
        // 120 after 2201 and at 135 after 17.
        int gold = mProfile.getGold(), gems = mProfile.getGem(), items = mProfile.getItemCount(203);
        Grant(c.id);
        EXPECT_EQ(mProfile.getGold() - gold, c.gold) << c.id;
        EXPECT_EQ(mProfile.getGem() - gems, c.gems) << c.id;
        EXPECT_EQ(mProfile.getItemCount(203) - items, c.items203) << c.id;
        EXPECT_EQ(Log(), (std::vector<std::string>{"PkgGranted " + std::to_string(c.id), "UpdateUI saved"}))
            << c.id;
        EXPECT_EQ(SavedGems(), mProfile.getGem()) << c.id;
    }
}

TEST_F(GrantPkg, ExchangeThatWouldGoBelowZeroChangesNothing)
{
    // Gems start at 0, so adding -5 would give -5. The grant is skipped, but both messages are
    // still sent.
    Grant(2205);
    EXPECT_EQ(mProfile.getGem(), 0);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(GrantPkg, CallbackRunsOnceBeforeTheAnnouncement)
{
    int runs = 0;
    PlatformManager::mGrantCallback = [&]() {
        ++runs;
        // Logging the balance shows that the gems are already added when the callback runs.
        Log().push_back("callback gems " + std::to_string(mProfile.getGem()));
    };
    Grant(2201);
    Grant(2201);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(PlatformManager::mGrantCallback);
    EXPECT_EQ(Log(), (std::vector<std::string>{"callback gems 120", "PkgGranted 2201", "UpdateUI saved",
                                               "PkgGranted 2201", "UpdateUI saved"}));

    // A callback that chains the next offer's callback keeps it for the next grant.
    runs = 0;
    // The callback replaces itself while it runs. The slot must therefore be emptied before the
    // call; clearing it afterwards would lose the new one. The first grant brings runs to 1, the
    // second adds 10.
    PlatformManager::mGrantCallback = [&]() {
        ++runs;
        PlatformManager::mGrantCallback = [&]() { runs += 10; };
    };
    Grant(5);
    EXPECT_EQ(runs, 1);
    Grant(5);
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(PlatformManager::mGrantCallback);
}

TEST_F(GrantPkg, WithoutARunningSceneStillGrantsAndSaves)
{
    // With no current scene the listener hears neither message, so the log stays empty while the
    // profile and the file still change.
    YmEngine::getInstance()->clearCurrentScene();
    Grant(2201);
    EXPECT_EQ(mProfile.getGem(), 120);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(SavedGems(), 120);
}

} // namespace
