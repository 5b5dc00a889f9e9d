// The world map through its real scene file: area changes by button, swipe
// and wrap-around with their cooldown, the opening area, the level buttons'
// states and prizes from a profile, level starts with the offer on every
// second counted start, the package icons, and names or records that do not
// hold what the code expects.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/skeleton/Armature.h"
#include "menus/MapStoreFixture.h"
#include "menus/PackageIcon.h"
#include "menus/ShortNotice.h"
#include "platform/PlatformManager.h"
#include "support/LogCapture.h"

namespace kftest {

using engine::Node;
using engine::Vec2;

class MapTest : public MapStoreTest {
protected:
    Node* Area(int a) const { return Find("Area_" + std::to_string(a)); }
    Node* LevelNode(int level) const
    {
        return Area((level - 1) / 10 + 1)->getChildByName("Level_" + std::to_string((level - 1) % 10 + 1));
    }
    UILevelBtn* Level(int level) const
    {
        return dynamic_cast<UILevelBtn*>(LevelNode(level)->getComponent("UILevelBtn"));
    }
    std::string Title() const { return dynamic_cast<engine::Label*>(Find("Label_Title"))->getString(); }
    /// A pressed node named name (the area buttons' handler reads only the name).
    Node* Named(const std::string& name)
    {
        Node* n = Node::create();
        n->setName(name);
        mKeep.push_back(engine::RefPtr<Node>(n));
        return n;
    }
    void Button(const char* message, Node* sender)
    {
        Scene()->sendMessageToNode(MapManager::getInstance()->getOwner(), "YmButtonMessage", message, sender);
    }
    std::vector<engine::RefPtr<Node>> mKeep;

    /// Puts a level script of this text in front of the shipped ones, for this test.
    void DamageScript(int level, const std::string& text)
    {
        const std::string dir = mHarness->WritableDir() + "damaged/";
        std::filesystem::create_directories(dir + "Assets/Tables/Levels");
        std::ofstream(dir + "Assets/Tables/Levels/Level_" + std::to_string(level) + ".txt", std::ios::binary)
            << text;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths{dir};
        for (const std::string& p : files->getSearchPaths())
            paths.push_back(p);
        files->setSearchPaths(paths);
    }
    std::string NoticeText() const
    {
        Node* notice = Find(ShortNotice::kNodeName);
        if (!notice || notice->getChildren().empty()) return "";
        auto* label = dynamic_cast<engine::Label*>(notice->getChildren().front());
        return label ? label->getString() : "";
    }
};

TEST_F(MapTest, AreasChangeByButtonsAndWrapWithACooldown)
{
    MapManager* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mCurArea, 1);
    EXPECT_EQ(Area(1)->getPosition(), Vec2(0, 0));

    Button("OnNextArea", nullptr);
    EXPECT_EQ(map->mCurArea, 2);
    EXPECT_EQ(Area(2)->getPosition(), Vec2(1024, 0)) << "forward: the new area comes in from the right";
    Button("OnNextArea", nullptr); // within the 0.3 s cooldown
    Button("OnSelectArea", Named("AreaBtn_3"));
    EXPECT_EQ(map->mCurArea, 2);
    Step(5); // 0.11 s: the title is flat and still shows the old name
    EXPECT_EQ(Title(), "Amber Dunes");
    Step(3); // past 0.15 s: the new name
    EXPECT_EQ(Title(), "Red Canyon");
    Step(7);
    EXPECT_EQ(Area(2)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(Area(1)->getPosition(), Vec2(-1024, 0));
    Node* ship = Find("Area_Ship");
    EXPECT_EQ(ship->getPosition(), Find("AreaBtn_2")->getPosition());
    EXPECT_NEAR(ship->getScaleX(), std::fabs(ship->getScaleY()), 0.01f)
        << "it faces the way it went, at its own size";

    Button("OnNextArea", nullptr);
    Step(15);
    EXPECT_EQ(map->mCurArea, 3);
    EXPECT_EQ(Title(), "Sky Mesa");
    Button("OnNextArea", nullptr); // 3 wraps to 1, still coming in from the right
    EXPECT_EQ(map->mCurArea, 1);
    EXPECT_EQ(Area(1)->getPosition(), Vec2(1024, 0));
    Step(15);
    Button("OnPreArea", nullptr); // 1 wraps to 3, coming in from the left
    EXPECT_EQ(map->mCurArea, 3);
    EXPECT_EQ(Area(3)->getPosition(), Vec2(-1024, 0));
    EXPECT_LT(ship->getScaleX(), 0.f);
    Step(15);

    // Area buttons by name: backwards comes in from the left; names without an area 1..3 are ignored.
    Button("OnSelectArea", Named("AreaBtn_1"));
    EXPECT_EQ(map->mCurArea, 1);
    EXPECT_EQ(Area(1)->getPosition(), Vec2(-1024, 0));
    Step(15);
    for (const char* bad : {"AreaBtn_0", "AreaBtn_4", "AreaBtn_", "AreaBtn_2x", "AreaBtn", "AreaBtn_-1"}) {
        Button("OnSelectArea", Named(bad));
        Step(15);
        EXPECT_EQ(map->mCurArea, 1) << bad;
    }
    Button("OnSelectArea", nullptr); // a press without its node (the tutorial's)
    map->OnSelectArea(0, -1);
    map->OnSelectArea(4, -1);
    EXPECT_EQ(map->mCurArea, 1);
    EXPECT_EQ(Title(), "Amber Dunes");
}

TEST_F(MapTest, SwipesOfMoreThan100SwitchAndStartOnLevelsOrEmptyMapOnly)
{
    MapManager* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const float y = 400; // empty map between the two roads at 1136x640 (design height 577)
    auto swipe = [&](Vec2 from, float dx) {
        mHarness->TouchDown(from);
        Step();
        mHarness->TouchMove(from + Vec2(dx, 0));
        Step();
        mHarness->TouchUp(from + Vec2(dx, 0));
        Step();
        Step(15); // past the cooldown
    };
    swipe(Vec2(700, y), -100); // exactly 100: nothing
    EXPECT_EQ(map->mCurArea, 1);
    swipe(Vec2(700, y), 100);
    EXPECT_EQ(map->mCurArea, 1);
    swipe(Vec2(700, y), -101);
    EXPECT_EQ(map->mCurArea, 2);
    swipe(Vec2(500, y), 101);
    EXPECT_EQ(map->mCurArea, 1);

    // A swipe that starts on a level button still switches; one on the store button or an area button does
    // not.
    Node* level = LevelNode(2);
    swipe(level->convertToWorldSpaceAR(Vec2(0, 0)), -160);
    EXPECT_EQ(map->mCurArea, 2);
    swipe(Find("Btn_Store")->convertToWorldSpaceAR(Vec2(0, 0)), -160);
    EXPECT_EQ(map->mCurArea, 2);
    swipe(Find("AreaBtn_2")->convertToWorldSpaceAR(Vec2(0, 0)), 160);
    EXPECT_EQ(map->mCurArea, 2);
}

TEST_F(MapTest, OpensOnTheAreaOfTheUnlockLevel)
{
    const std::pair<int, int> cases[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {30, 3}, {31, 3}};
    for (auto [unlock, area] : cases) {
        MapManager* map = OpenMap(Player("\"mUnlockLevel\":" + std::to_string(unlock)));
        ASSERT_NE(map, nullptr);
        Step(15);
        EXPECT_EQ(map->mCurArea, area) << "unlock level " << unlock;
        EXPECT_EQ(Area(area)->getPosition(), Vec2(0, 0)) << "unlock level " << unlock;
    }
}

TEST_F(MapTest, LevelButtonsShowTheirStatesAndPrizesFromTheProfile)
{
    OpenMap(Player("\"mUnlockLevel\":8"));
    for (int level = 1; level <= 30; ++level) {
        UILevelBtn* btn = Level(level);
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn->mLevel, level);
        UILevelBtn::EState want = level < 8    ? UILevelBtn::Cleared
                                  : level == 8 ? UILevelBtn::Current
                                               : UILevelBtn::Locked;
        EXPECT_EQ(btn->GetState(), want) << level;
        EXPECT_TRUE(Shows(LevelNode(level), level > 8 ? "MapUI_Mapbutton_Off" : "MapUI_Mapbutton_On"))
            << level;
    }
    auto label = [&](int level) {
        return dynamic_cast<engine::Label*>(LevelNode(level)->getChildByName("Label"))->getString();
    };
    auto pictures = [&](int level) {
        int n = 0;
        for (Node* c : LevelNode(level)->getChildren())
            if (c->getName() != "Label") ++n;
        return n;
    };
    // Level 3 (Weapon_102) is cleared: its prize is taken, it shows its number.
    EXPECT_EQ(label(3), "3");
    EXPECT_EQ(pictures(3), 0);
    EXPECT_EQ(label(1), "1");
    // Level 8 (Pet_401) is the current one: the prize bobs and the marker points at it.
    EXPECT_EQ(label(8), "");
    EXPECT_EQ(pictures(8), 2);
    // Level 12 (Weapon_103) is locked: the prize shows; level 10 (Enemy_Queen) shows its enemy in black.
    EXPECT_EQ(label(12), "");
    EXPECT_EQ(pictures(12), 1);
    Node* queen = nullptr;
    for (Node* c : LevelNode(10)->getChildren())
        if (dynamic_cast<skeleton::Armature*>(c)) queen = c;
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(label(10), "");
}

TEST_F(MapTest, LevelNamesAndRecordsThatDoNotHoldAreIgnored)
{
    OpenMap(Player("\"mUnlockLevel\":1")); // every prize below is on a locked level, where it shows
    EditedTables();
    // The level's record: gone, an object kind without its id, an enemy with no armature, an unknown kind.
    TableManager::mLevelInfo->erase(2);
    Edit(TableManager::GetLevelInfo(3), "mIcon", "Weapon");
    Edit(TableManager::GetLevelInfo(4), "mIcon", "Weapon_abc");
    Edit(TableManager::GetLevelInfo(6), "mIcon", "Enemy_Nobody");
    Edit(TableManager::GetLevelInfo(7), "mIcon", "Chest_9");
    struct Case {
        const char* area;
        const char* name;
        int level;
        const char* label;
    };
    const Case cases[] = {
        {"Area_1", "Level_2", 2, "2"}, {"Area_1", "Level_3", 3, "3"}, {"Area_1", "Level_4", 4, "4"},
        {"Area_1", "Level_6", 6, "6"}, {"Area_1", "Level_7", 7, ""},  {"Area_2", "Level_10", 20, ""},
        {"Area_0", "Level_1", 0, ""},  {"Area_4", "Level_1", 0, ""},  {"Area_x", "Level_1", 0, ""},
        {"Area_1", "Level_0", 0, ""},  {"Area_1", "Level_11", 0, ""}, {"Area_1", "Level_", 0, ""},
        {"Area_1", "Level_3x", 0, ""}, {"Area_1", "Level", 0, ""},    {"Area_3", "MyLevel_9", 29, ""},
    };
    for (const Case& c : cases) {
        Node* area = Node::create();
        area->setName(c.area);
        auto* sprite = engine::Sprite::createWithSpriteFrameName("MapUI_Mapbutton_Off");
        ASSERT_NE(sprite, nullptr);
        sprite->setName(c.name);
        auto* label = engine::Label::createWithSystemFont("", "Arial", 20);
        label->setName("Label");
        sprite->addChild(label);
        UILevelBtn* btn = UILevelBtn::create();
        sprite->addComponent(btn);
        area->addChild(sprite);
        Scene()->addChild(area);
        EXPECT_EQ(btn->GetCurrentLevel(), c.level) << c.area << "/" << c.name;
        EXPECT_EQ(btn->mLevel, c.level) << c.area << "/" << c.name;
        if (c.level >= 2 && c.level <= 7) {
            EXPECT_EQ(label->getString(), c.label) << c.name;
        }
        // A button without a level does nothing when pressed.
        if (c.level == 0) {
            Scene()->sendMessageToNode(sprite, "YmButtonMessage", "OnStartLevel", static_cast<Node*>(sprite));
            Step();
            EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
        }
        area->removeFromParent();
    }
}

TEST_F(MapTest, EverySecondCountedStartShowsAnOfferFirstAndTheLevelStartsWhenItCloses)
{
    // A new player's level 1 is never counted.
    OpenMap(Player("\"mUnlockLevel\":1"));
    TapNode(LevelNode(1));
    Step(2);
    EXPECT_EQ(UILevelBtn::mStartCounter, 0);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);

    OpenMap(Player("\"mUnlockLevel\":3"));
    TapNode(LevelNode(5)); // locked: nothing
    Step(2);
    EXPECT_EQ(UILevelBtn::mStartCounter, 0);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);

    TapNode(LevelNode(2)); // counted start 1: at once
    Step(2);
    EXPECT_EQ(UILevelBtn::mStartCounter, 1);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 2);

    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(3);
    TapNode(LevelNode(3)); // counted start 2: package 18 first
    Step(2);
    EXPECT_EQ(UILevelBtn::mStartCounter, 2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    ASSERT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(18)));
    Step(20);
    TapPath(Dialogs()->GetPkgNode(18), "Btn_Close"); // refused: the level still starts
    StepClose();
    Step(2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 3);

    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(3);
    TapNode(LevelNode(1)); // counted start 3: at once
    Step(2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 1);
}

TEST_F(MapTest, WithPackage18OwnedTheCountedOffersAlternateGoldAndGems)
{
    OpenMap(Player(R"("mUnlockLevel":3,"Weapon_104_Lv":1,"Weapon_105_Lv":1)"));
    UILevelBtn::mStartCounter = 1;
    const int offers[] = {19, 16, 19};
    for (int offer : offers) {
        UILevelBtn::mStartCounter |= 1; // the next start is an even one
        Level(2)->SendMessage("YmButtonMessage", "OnStartLevel", static_cast<Node*>(nullptr));
        Step(2);
        ASSERT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(offer))) << offer;
        Dialogs()->ShowPkg(offer, false);
        StepClose();
        Step(2);
        EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
        Step(3);
    }
}

TEST_F(MapTest, PackageIconsFollowWhatIsOwned)
{
    auto kinds = [&]() {
        std::vector<int> out;
        for (Node* slot : MapManager::getInstance()->mPkgIcons)
            out.push_back(slot ? dynamic_cast<PackageIcon*>(slot->getComponent("PackageIcon"))->mType : 0);
        return out;
    };
    OpenMap();
    EXPECT_EQ(kinds(), (std::vector<int>{2, 4, 5}));
    Node* first = MapManager::getInstance()->mPkgIcons[0];
    EXPECT_EQ(dynamic_cast<PackageIcon*>(first->getComponent("PackageIcon"))->GetPkgId(), 11);
    EXPECT_TRUE(Shows(first, "Package_2"));
    const float left = -0.5f * YmEngine::getWinSize().width + 80.f;
    EXPECT_EQ(first->getPosition(), Vec2(left, 100));
    EXPECT_EQ(MapManager::getInstance()->mPkgIcons[2]->getPosition(), Vec2(left, -200));

    // Package 11 alone: the weapon icon now opens 12; pressing it shows that offer.
    Profile()->BuyPkg(11);
    PlatformManager::GrantPkg(0); // any grant announces PkgGranted
    EXPECT_EQ(kinds(), (std::vector<int>{2, 4, 5}));
    TapNode(first);
    Step(2);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(12)));
    Dialogs()->ShowPkg(12, false);
    StepClose();

    // Both: two icons remain in slots 0 and 1 and the third slot is emptied.
    Profile()->BuyPkg(12);
    Scene()->sendMessageToAll("PkgGranted", 12);
    EXPECT_EQ(kinds(), (std::vector<int>{4, 5, 0}));
    EXPECT_EQ(MapManager::getInstance()->mPkgIcons[1]->getPosition(), Vec2(left, -50));
}

TEST_F(MapTest, TheMapGreetsWithOneDialogAtMost)
{
    // Login package not owned: its dialog.
    OpenMap(ReturningPlayer(R"("Tutorial_888":1,"mUnlockLevel":2)"));
    Step(20);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetLoginPkgNode()));
    EXPECT_FALSE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(19)));

    // Owned, unlock level 2, the first level just won: the gold package.
    Boot(Player(R"("mUnlockLevel":2)"));
    Profile()->mArgs["WinFirstLevel"] = "true";
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(20);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(19)));
    EXPECT_FALSE(Dialogs()->IsShowing(Dialogs()->GetLoginPkgNode()));

    // Starting level 2 now spends the flag.
    Dialogs()->ShowPkg(19, false);
    StepClose();
    TapNode(LevelNode(2));
    EXPECT_EQ(Profile()->GetArg("WinFirstLevel", "false"), "false");
}

TEST_F(MapTest, LeavingTheMapClearsItsInstanceAndButtonsLeadOn)
{
    OpenMap();
    ASSERT_NE(MapManager::getInstance(), nullptr);
    TapNode(Find("Btn_Store"));
    Step(3);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Store);
    EXPECT_EQ(MapManager::getInstance(), nullptr) << "the freed map is never reached again";
    EXPECT_EQ(SceneManager::getInstance()->mSceneStack.back(), ESceneName::Map);

    SceneManager::getInstance()->PopScene();
    Step(3);
    ASSERT_NE(MapManager::getInstance(), nullptr);
    TapNode(Find("Btn_Roll"));
    Step(2);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetRollGameNode()));
    Dialogs()->ShowRollGame(false);
    StepClose();
    TapNode(Find("Btn_Back"));
    Step(3);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Title);
    EXPECT_EQ(MapManager::getInstance(), nullptr);
}

} // namespace kftest

namespace kftest {

TEST_F(MapTest, ALevelThatCannotBePlayedKeepsThePlayerOnTheMapWithANotice)
{
    OpenMap(Player("\"mUnlockLevel\":3"));
    DamageScript(2, "Type\targ1\targ2\targ3\targ4\r\nEnemy\tnan\t1\t1\t\r\n");
    LogCapture log;
    TapNode(LevelNode(2));
    Step(2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_EQ(UILevelBtn::mStartCounter, 0) << "a refused start is not counted";
    EXPECT_EQ(NoticeText(), "This level cannot be played: its data is damaged.");
    EXPECT_EQ(log.Matching({"Assets/Tables/Levels/Level_2.txt line 2", "delay 'nan'"}).size(), 1u)
        << log.Text();
    Step(static_cast<int>(ShortNotice::kSeconds * 45.f) + 5);
    EXPECT_EQ(Find(ShortNotice::kNodeName), nullptr) << "the notice goes by itself";

    // The other levels still start.
    TapNode(LevelNode(1));
    Step(2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
}

TEST_F(MapTest, ABattleOfALevelThatCannotBePlayedReturnsToTheMapWithTheNotice)
{
    OpenMap(Player("\"mUnlockLevel\":3"));
    DamageScript(3, "Type\targ1\targ2\targ3\targ4\r\nEnemy\t1\t1\t2000000000\t\r\n");
    LogCapture log;
    // As the victory dialog's next level or a retry would start it: not through the map's button.
    LevelDataCenter::getInstance()->SetGameLevel(3);
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    Step(4);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_EQ(NoticeText(), "This level cannot be played: its data is damaged.");
    EXPECT_EQ(log.Matching({"Level_3.txt line 2: enemy count '2000000000'", "the row is refused"}).size(), 1u)
        << log.Text();
    EXPECT_EQ(log.Matching({"the battle of level 3 is not started"}).size(), 1u) << log.Text();
    EXPECT_TRUE(LevelDataCenter::getInstance()->mRefusal.empty()) << "shown once";
}

TEST_F(MapTest, ScreenshotsOfTheRefusalNotice)
{
    const std::string dir = std::string(KESTRAFIN_BINARY_DIR) + "/screenshots/notice/";
    std::filesystem::create_directories(dir);
    const engine::Size frames[] = {{1024, 768}, {1136, 640}, {2340, 1080}, {2520, 1080}};
    for (const engine::Size& f : frames) {
        OpenMap(Player("\"mUnlockLevel\":3"), f);
        DamageScript(2, "");
        TapNode(LevelNode(2));
        Step(20); // faded in
        Node* notice = Find(ShortNotice::kNodeName);
        ASSERT_NE(notice, nullptr);
        const engine::Rect box = notice->getBoundingBox();
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_LE(box.getMaxX(), screen.width);
        EXPECT_LE(box.getMaxY(), screen.height);
        const std::string name = std::to_string(int(f.width)) + "x" + std::to_string(int(f.height));
        EXPECT_TRUE(mHarness->Screenshot(dir + "map_refused_" + name + ".png"));
    }
}

} // namespace kftest
