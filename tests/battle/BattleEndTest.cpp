// How a battle ends: victory once, first-clear rewards once (in the profile
// and in the save file), the ship destroyed with and without the revive
// dialog, a win the dying ship cannot undo, the last-kill slow motion that
// must never outlive a pause or the scene, and delayed calls that find their
// battle gone.
#include <fstream>
#include <iterator>
#include <sstream>

#include "battle/BattleFixture.h"
#include "battle/GameMainLogic_Tutorial.h"
#include "battle/PlayerLogic.h"
#include "data/MiniJson.h"
#include "data/OOFormArray.h"
#include "data/TableManager.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

using kftest::BattleTest;
using kftest::BattleWithDialogsTest;

namespace {

/// The save file as the game would read it again.
engine::ValueMap SavedProfile(const std::string& dir)
{
    GameSaver::getInstance()->FlushSaves(); // the game writes its saves in the background
    std::ifstream in(dir + "save.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Value v = MiniJson::jsonDecode(GameSaver::getInstance()->DecodeFileBytes(bytes));
    return v.getType() == engine::Value::Type::MAP ? v.asValueMap() : engine::ValueMap();
}

int SavedInt(const engine::ValueMap& saved, const std::string& key)
{
    auto it = saved.find(key);
    return it == saved.end() ? -999 : it->second.asInt();
}

/// Makes level `level` the highest reached, as its first clear needs.
void ReachLevel(int level)
{
    GameDataCenter* p = GameDataCenter::getInstance();
    while (p->getUnlockLevel() < level)
        p->addUnlockLevel();
}

class FirstClear : public BattleWithDialogsTest {
protected:
    void TearDown() override
    {
        // Put the shipped level records back for the next test.
        TableManager::CheckLevelInfo(OOFormArray::GetFromPath("Tables/Battle/LevelInfo.txt"));
        BattleWithDialogsTest::TearDown();
    }
};

TEST_F(FirstClear, GrantsOnceAndSavesThenShowsTheUnlockedWeapon)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    ReachLevel(3); // level 3 unlocks weapon 102 and pays 220
    int gold = profile->getGold();
    ASSERT_EQ(profile->getWeaponLevel(102), 0);
    GameMainManager* m = StartBattle(3);
    m->ShowGameWin(true);
    m->ShowGameWin(true); // a second call (or the script's own) changes nothing
    EXPECT_EQ(m->mGameState, EGameState::Won);
    EXPECT_EQ(profile->getWeaponLevel(102), 1);
    EXPECT_EQ(profile->getGold(), gold + 220);
    EXPECT_EQ(profile->getUnlockLevel(), 4);
    EXPECT_TRUE(profile->hasObjectTypeNewUnlock(EGoodKind::Weapon));
    EXPECT_EQ(LevelDataCenter::getInstance()->mUnlockObject, 102);
    EXPECT_EQ(LevelDataCenter::getInstance()->mAwardGold, 220);
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "won");

    engine::ValueMap saved = SavedProfile(mHarness->WritableDir());
    EXPECT_EQ(SavedInt(saved, "Weapon_102_Lv"), 1);
    EXPECT_EQ(SavedInt(saved, "gold"), gold + 220);
    EXPECT_EQ(SavedInt(saved, "mUnlockLevel"), 4);

    StepSeconds(2.9f);
    EXPECT_TRUE(Dialogs()->mCalls.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Dialogs()->mCalls, std::vector<std::string>{"Unlock:102"});
    StepSeconds(5.f);
    EXPECT_EQ(Dialogs()->mCalls.size(), 1u);

    // Replaying the level later grants neither gold nor the weapon again.
    m = StartBattle(3);
    m->ShowGameWin(true);
    EXPECT_EQ(profile->getGold(), gold + 220);
    EXPECT_EQ(profile->getUnlockLevel(), 4);
    EXPECT_EQ(LevelDataCenter::getInstance()->mUnlockObject, -1);
    StepSeconds(3.1f);
    EXPECT_EQ(Dialogs()->mCalls, std::vector<std::string>{"Win:1"});
}

struct IconCase {
    const char* icon;
    int object; ///< granted and shown, or -1
};

TEST_F(FirstClear, GrantsOnlyAnObjectOfTheKindItsIconNames)
{
    const IconCase cases[] = {
        {"Weapon_105", 105}, {"Item_202", 202}, {"Pet_401", 401},   {"Weapon_401", -1},
        {"Item_105", -1},    {"Weapon", -1},    {"", -1},           {"Enemy_Queen", -1},
        {"Weapon_10x", -1},  {"Item_299", -1},  {"Weapon_101", -1}, // already owned
        {"_105", -1},
    };
    GameDataCenter* profile = GameDataCenter::getInstance();
    for (const IconCase& c : cases) {
        int level = profile->getUnlockLevel();
        std::ostringstream table;
        table << "mID\tmName\tmLevelAward\tmIcon\tmBackground\r" << level << "\tL\t50\t" << c.icon << "\t1\r";
        TableManager::CheckLevelInfo(OOFormArray::GetForm(table.str()));
        std::string weapons = profile->mGameSaver->GetString("Enquip_Weapon_List", "");
        int gold = profile->getGold();
        GameMainManager* m = StartBattle(level);
        if (m->mGameState == EGameState::Waiting) m->StartGame(); // a slot-machine level waits for its roll
        m->ShowGameWin(true);
        EXPECT_EQ(LevelDataCenter::getInstance()->mUnlockObject, c.object) << c.icon;
        EXPECT_EQ(profile->getGold(), gold + 50) << c.icon;
        EXPECT_EQ(profile->getUnlockLevel(), level + 1) << c.icon;
        if (c.object == -1) {
            EXPECT_EQ(profile->mGameSaver->GetString("Enquip_Weapon_List", ""), weapons) << c.icon;
            EXPECT_EQ(profile->mGameSaver->GetInt("Weapon_401_Lv", 0), 0) << c.icon;
        }
    }
    EXPECT_EQ(profile->getWeaponLevel(105), 1);
    EXPECT_EQ(profile->getItemLevel(202), 1);
    EXPECT_EQ(profile->getItemCount(202), 3);
    EXPECT_EQ(profile->getPetLevel(401), 1);
}

TEST_F(FirstClear, LevelWithoutARecordStillAdvancesAndSaves)
{
    TableManager::CheckLevelInfo(
        OOFormArray::GetForm("mID\tmName\tmLevelAward\tmIcon\tmBackground\r99\tL\t50\t\t1\r"));
    GameDataCenter* profile = GameDataCenter::getInstance();
    int gold = profile->getGold();
    GameMainManager* m = StartBattle(1);
    m->ShowGameWin(true);
    EXPECT_EQ(profile->getGold(), gold);
    EXPECT_EQ(profile->getUnlockLevel(), 2);
    EXPECT_EQ(SavedInt(SavedProfile(mHarness->WritableDir()), "mUnlockLevel"), 2);
}

TEST_F(BattleTest, EvenFirstClearsOfferTheFreePackageNext)
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->setIsPopFreePkg(false);
    StartBattle(1)->ShowGameWin(true);
    EXPECT_FALSE(profile->getIsPopFreePkg());
    StartBattle(2)->ShowGameWin(true);
    EXPECT_TRUE(profile->getIsPopFreePkg());
}

TEST_F(BattleTest, ShipDestroyedWithoutTheReviveDialogLosesTheBattle)
{
    GameMainManager* m = StartBattle(908);
    ASSERT_NE(m->mPlayer, nullptr);
    m->HurtPlayer(1 << 30);
    EXPECT_EQ(m->mPlayer->mHP, 0);
    EXPECT_EQ(m->mGameState, EGameState::Reviving);
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "lost");
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused);
    float clock = m->mScriptRunner->mElapsed;
    StepSeconds(1.f);
    EXPECT_EQ(m->mScriptRunner->mElapsed, clock) << "the battle stays stopped";
    EXPECT_NE(SavedInt(SavedProfile(mHarness->WritableDir()), "mSaveVersion"), -999) << "saved";
}

TEST_F(BattleWithDialogsTest, ShipDestroyedOffersTheRevive)
{
    GameMainManager* m = StartBattle(908);
    m->HurtPlayer(1 << 30);
    EXPECT_EQ(m->mGameState, EGameState::Reviving);
    EXPECT_EQ(Dialogs()->mCalls, std::vector<std::string>{"Revive:1"});
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "running");
    m->HurtPlayer(10); // a shot during the revive offer
    m->OnPlayerDie();
    EXPECT_EQ(Dialogs()->mCalls.size(), 1u);

    // The revive as the dialog does it: playing again, healed, resumed.
    m->mGameState = EGameState::Playing;
    m->AddHP(99999);
    m->PauseGame(false);
    EXPECT_GT(m->mPlayer->mHP, 0);
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::Running);
    m->LevelFailed(); // the defeat dialog's record, had the player given up
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "lost");
}

TEST_F(BattleWithDialogsTest, AfterTheVictoryTheShipCannotBeHurtOrLost)
{
    GameMainManager* m = StartBattle(908);
    int hp = m->mPlayer->mHP;
    m->ShowGameWin(true);
    m->HurtPlayer(1 << 30); // an enemy shot still in flight
    m->OnPlayerDie();
    EXPECT_EQ(m->mPlayer->mHP, hp);
    EXPECT_EQ(m->mGameState, EGameState::Won);
    StepSeconds(3.2f);
    EXPECT_EQ(Dialogs()->mCalls, std::vector<std::string>{"Win:1"});
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "won");
}

TEST_F(BattleWithDialogsTest, NoVictoryAfterADefeatNorBeforeTheStart)
{
    GameMainManager* m = StartBattle(908);
    m->HurtPlayer(1 << 30);
    m->ShowGameWin(true);
    EXPECT_EQ(m->mGameState, EGameState::Reviving);

    m = StartBattle(25, 2); // waits for its roll: not started
    ASSERT_EQ(m->mGameState, EGameState::Waiting);
    int hp = m->mPlayer->mHP;
    m->HurtPlayer(50);
    m->ShowGameWin(true);
    EXPECT_EQ(m->mPlayer->mHP, hp);
    EXPECT_EQ(m->mGameState, EGameState::Waiting);
}

class LastKill : public BattleTest {
protected:
    /// Plays level 909 (one enemy) to its last kill: the slow-motion zoom starts.
    GameMainManager* ToLastKill()
    {
        GameMainManager* m = StartBattle(909, 3);
        while (!m->mScriptRunner->IsFinished())
            Step(1);
        EXPECT_EQ(m->mEnemyList.size(), 1u);
        KillAll();
        EXPECT_FLOAT_EQ(EngineTimeScale(), GameMainManager::kEndZoomTimeScale);
        return m;
    }
};

TEST_F(LastKill, SlowMotionEndsAfterAFifthOfASecondOfItsTime)
{
    GameMainManager* m = ToLastKill();
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(EngineTimeScale(), GameMainManager::kEndZoomTimeScale);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
    EXPECT_EQ(m->mGameState, EGameState::Won);
}

TEST_F(LastKill, ShipDestroyedInTheSameFrameRestoresTheTimeScale)
{
    // A rammer's impact: the revive pause would stop the call that ends the slow motion.
    GameMainManager* m = ToLastKill();
    m->HurtPlayer(1 << 30);
    EXPECT_EQ(m->mGameState, EGameState::Reviving);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
    EXPECT_FLOAT_EQ(m->mGameLayer->getScale(), 1.f);
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
}

TEST_F(LastKill, PausingRestoresTheTimeScale)
{
    GameMainManager* m = ToLastKill();
    m->ShowGamePause(true);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
    m->ShowGamePause(false);
    StepSeconds(4.f);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
    EXPECT_EQ(m->mGameState, EGameState::Won);
}

TEST_F(LastKill, LeavingTheBattleRestoresTheTimeScale)
{
    ToLastKill();
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(2);
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);
}

TEST_F(BattleWithDialogsTest, RestartedBattleKeepsItsManagerAndIgnoresTheOldOnesCalls)
{
    // Package 17 on the victory dialog loads the next battle while the old one still runs.
    GameMainManager* first = StartBattle(908);
    first->ShowGameWin(true);
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    GameMainManager* second = GameMainManager::getInstance();
    EXPECT_NE(second, first);
    Step(2); // the old scene goes, its manager with it
    EXPECT_EQ(GameMainManager::getInstance(), second);
    StepSeconds(4.f); // past the old victory's effect and dialog
    ASSERT_NE(Dialogs(), nullptr);
    EXPECT_TRUE(Dialogs()->mCalls.empty());
    EXPECT_EQ(second->mGameState, EGameState::Playing);
    for (engine::Node* child : second->mGameLayer->getChildren())
        EXPECT_NE(child->getName(), "WinEffect");
}

TEST_F(LastKill, DelayedCallsAfterTheBattleSceneHasGoneTouchNothing)
{
    GameMainManager* m = ToLastKill();
    Step(1); // swept: won, the victory's delayed calls are waiting
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    StepSeconds(4.f);
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
    EXPECT_FLOAT_EQ(EngineTimeScale(), 1.f);

    // Within the victory's 1 s and 3 s delays, and with an offer open when the scene goes.
    kftest::TestOffers offers;
    offers.mHave = {12};
    DialogSeam::set(&offers);
    m = StartBattle(908);
    m->ShowGameWin(true);
    StartBattle(908)->PopPackage(12);
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    StepSeconds(0.5f);
    offers.Close(); // the offer closes after its battle is gone
    StepSeconds(3.f);
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
}

TEST_F(BattleTest, TutorialShipDestroyedWithoutDialogsFadesToTheMapWithTheTutorialPassed)
{
    DialogSeam none; // no tutorial step can say the last word
    DialogSeam::set(&none);
    GameMainManager* m = StartBattle(0);
    ASSERT_EQ(m->mGameMode, EGameMode::Tutorial);
    GameDataCenter* profile = GameDataCenter::getInstance();
    ASSERT_FALSE(profile->hasPassTutorial(888));
    m->ShowGameWin(true);
    EXPECT_EQ(m->mGameState, EGameState::Playing) << "the tutorial shows no victory";
    m->HurtPlayer(1 << 30);
    EXPECT_TRUE(profile->hasPassTutorial(888)) << "marked before the fade ends";
    EXPECT_EQ(SavedInt(SavedProfile(mHarness->WritableDir()), "Tutorial_888"), 1);
    // Without the tutorial's dialogs to say its last word, a fade to white leads to the map.
    StepSeconds(GameMainLogic_Tutorial::kEndWordDelay + GameMainLogic_Tutorial::kFadeTime - 0.5f);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    StepSeconds(1.f);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
}

TEST_F(BattleTest, ManagerOfAnotherBattleIsNotCleared)
{
    GameMainManager::create();
    GameMainManager* b = GameMainManager::create();
    b->retain();
    EXPECT_EQ(GameMainManager::getInstance(), b);
    engine::AutoreleasePool::shared().drain(); // the older one dies first
    EXPECT_EQ(GameMainManager::getInstance(), b);
    b->release();
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
}

} // namespace
