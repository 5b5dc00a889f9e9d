// The tutorial's steps over the real screens: each step's start (picture,
// collider, pause), what it changes in the battle, the store or the map, and
// its finish by the player's tap; the faults a broken step picture, a missing
// or covered target, an unknown step id or a step replaced from inside its
// own finish would otherwise cause.
#include <functional>

#include "battle/EnemyLogic.h"
#include "battle/GameMainLogic.h"
#include "battle/GameMainLogic_Tutorial.h"
#include "battle/LevelCommand.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "framework/YmInput.h"
#include "menus/TutorialFixture.h"
#include "menus/TutorialPointingSteps.h"

namespace kftest {
namespace {

GameUIManager* Hud()
{
    GameMainManager* m = GameMainManager::getInstance();
    return m ? dynamic_cast<GameUIManager*>(m->mUIManager) : nullptr;
}

int ShipSlotWeapon(int slot)
{
    GameMainManager* m = GameMainManager::getInstance();
    PlayerWeapon* w = m && m->mPlayer ? m->mPlayer->GetSlotWeapon(slot) : nullptr;
    return w ? w->mWeaponID : 0;
}

/// Nodes below root carrying component.
int CountWith(engine::Node* root, const char* component)
{
    if (!root) return 0;
    int n = root->getComponent(component) ? 1 : 0;
    for (engine::Node* child : root->getChildren())
        n += CountWith(child, component);
    return n;
}

/// A step that replaces itself from inside its own finish and then still uses its own state.
class ReplacingStep : public TutorialStep {
public:
    static bool sAlive;
    static bool sAliveAfterReplace;
    ReplacingStep() { sAlive = true; }
    ~ReplacingStep() override { sAlive = false; }
    void OnNext() override
    {
        mTutorialUI->ShowStep(0);
        sAliveAfterReplace = sAlive;
        mID += 1; // touches this object after its replacement
    }
};
bool ReplacingStep::sAlive = false;
bool ReplacingStep::sAliveAfterReplace = false;

} // namespace

TEST_F(TutorialTest, TimedStepsOneAndTwoEndByTimeAndByTheFirstTouch)
{
    ASSERT_NE(OpenBattle(1), nullptr);
    Dialogs()->ShowTutorial(1);
    ASSERT_EQ(RunningStep(), 1);
    EXPECT_TRUE(Picture());
    EXPECT_FALSE(Blocking()) << "step 1 asks for a shot: the touch must reach the battle";
    EXPECT_FALSE(BattlePaused());
    EXPECT_FALSE(Overlay()->GetTalkText().empty());
    // A finger on the field is the ship's (no overlay takes it), so it fires.
    mHarness->TouchDown(engine::Vec2(600, 300));
    Step();
    EXPECT_EQ(YmInput::getInstance()->getTouchNode(), nullptr) << "the overlay takes the shot";
    mHarness->TouchUp(engine::Vec2(600, 300));
    // Whatever the player does, the picture stays its five seconds, then goes.
    mHarness->Tap(engine::Vec2(600, 300));
    StepSeconds(4.8f);
    EXPECT_TRUE(Picture());
    StepSeconds(0.4f);
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(Overlay()->mStepUpdate);

    Dialogs()->ShowTutorial(2);
    ASSERT_EQ(RunningStep(), 2);
    EXPECT_TRUE(Picture());
    EXPECT_FALSE(Blocking()) << "step 2 lets the touch reach the battle";
    // A touch in its first half second is the one that ended the last step: it does not count.
    mHarness->Tap(engine::Vec2(600, 300));
    EXPECT_TRUE(Picture());
    StepSeconds(0.5f);
    EXPECT_TRUE(Picture());
    mHarness->TouchDown(engine::Vec2(600, 300));
    Step();
    mHarness->TouchUp(engine::Vec2(600, 300));
    Step();
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Overlay()->mStepUpdate);

    // A finger that went down before the hint and stays down is already doing what it says.
    mHarness->TouchDown(engine::Vec2(600, 300));
    Step(2);
    Dialogs()->ShowTutorial(2);
    ASSERT_TRUE(Picture());
    StepSeconds(0.4f);
    EXPECT_TRUE(Picture()) << "shown for its half second";
    StepSeconds(0.2f);
    EXPECT_FALSE(Picture()) << "the hint stayed up over a finger held down";
    mHarness->TouchUp(engine::Vec2(600, 300));
    Step();
}

TEST_F(TutorialTest, WeaponAndItemStepsPauseTheBattleUntilTheirButton)
{
    struct Case {
        int step;
        std::function<void()> atStart;
        std::function<void()> afterFinish;
    };
    engine::RefPtr<engine::Node> locker;
    const Case cases[] = {
        {3,
         [] {
             EXPECT_EQ(ShipSlotWeapon(4), 104) << "the ship's slot 4 gets the fan gun";
             ASSERT_NE(Hud(), nullptr);
             EXPECT_NE(Hud()->mCurWeaponSlot, 4);
         },
         [] {
             ASSERT_NE(Hud(), nullptr);
             EXPECT_EQ(Hud()->mCurWeaponSlot, 4) << "the fan gun is selected";
             EXPECT_EQ(GameMainManager::getInstance()->mPlayer->GetCurSlot(), 4);
         }},
        {5,
         [&] {
             locker = Scene()->findNode("//Group_Items/Item_4/Sprite_Locker");
             ASSERT_TRUE(locker);
             EXPECT_EQ(locker->getOpacity(), 0) << "the item shows unlocked while the step shows";
             EXPECT_EQ(CountWith(GameMainManager::getInstance()->mGameLayer, "PlayerBullet_3"), 0);
         },
         [&] {
             EXPECT_EQ(locker->getOpacity(), 255);
             EXPECT_EQ(CountWith(GameMainManager::getInstance()->mGameLayer, "PlayerBullet_3"), 1)
                 << "the strike is fired";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NE(OpenBattle(1), nullptr);
        Dialogs()->ShowTutorial(c.step);
        ASSERT_EQ(RunningStep(), c.step);
        EXPECT_TRUE(Picture());
        EXPECT_TRUE(Blocking());
        EXPECT_TRUE(BattlePaused());
        c.atStart();
        StepSeconds(2.f);
        EXPECT_TRUE(BattlePaused()) << "the battle waits for the player";
        TapNext();
        EXPECT_FALSE(Picture());
        EXPECT_FALSE(Blocking());
        EXPECT_FALSE(BattlePaused());
        c.afterFinish();
        // The button is gone with its picture; another "OnNext" changes nothing.
        Scene()->sendMessageToNode(Dialogs()->GetTutorialNode(), "YmButtonMessage", "OnNext",
                                   static_cast<engine::Node*>(nullptr));
        EXPECT_FALSE(BattlePaused());
    }
}

TEST_F(TutorialTest, OfferStepsOpenTheirPackageOverThePausedBattle)
{
    ASSERT_NE(OpenBattle(1), nullptr);
    Dialogs()->ShowTutorial(3);
    TapNext();
    ASSERT_EQ(Hud()->mCurWeaponSlot, 4);

    Dialogs()->ShowTutorial(4);
    EXPECT_EQ(Hud()->mCurWeaponSlot, 1) << "back to the first gun";
    ASSERT_NE(Hud()->GetWeaponSlot(4), nullptr);
    EXPECT_EQ(Hud()->GetWeaponSlot(4)->mWeaponID, 104);
    EXPECT_FALSE(Hud()->GetWeaponSlot(4)->mUnlocked) << "the fan gun is locked again";
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(11)));
    EXPECT_TRUE(BattlePaused());
    EXPECT_FALSE(Blocking()) << "the offer takes the taps";
    Dialogs()->ShowPkg(11, false);
    StepClose();
    EXPECT_FALSE(BattlePaused());

    Dialogs()->ShowTutorial(6);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(23)));
    EXPECT_TRUE(BattlePaused());
    EXPECT_FALSE(Blocking());
}

TEST_F(TutorialTest, FirstLevelStepPointsAtTheLevelAndStartsIt)
{
    // A player at level 1 who owns the login package: the map greets with step 7.
    OpenMap(ReturningPlayer(R"("Tutorial_888":1,"hasBuyPkg_Login":1)"));
    ASSERT_EQ(RunningStep(), 7);
    engine::Node* level = Find("Area_1/Level_1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Blocking());
    EXPECT_TRUE(Overlay()->IsPointing()) << "the first level is on the screen and uncovered";
    EXPECT_EQ(Overlay()->GetPointTarget(), level);
    EXPECT_EQ(Overlay()->GetTalkText(), PictureText("Label_Text"));
    // The step's button sits on the level's own place, so the player taps the level.
    const engine::Vec2 at = level->convertToWorldSpaceAR(engine::Vec2(0, 0));
    const engine::Vec2 next = NextButton()->convertToWorldSpaceAR(engine::Vec2(0, 0));
    auto* collider = dynamic_cast<YmCollider*>(level->getComponent("YmCollider"));
    ASSERT_NE(collider, nullptr);
    const engine::Vec2 mid = collider->GetWorldCentre();
    EXPECT_NEAR(next.x, mid.x, 1.f);
    EXPECT_NEAR(next.y, mid.y, 1.f);
    mHarness->Tap(at);
    Step(3);
    EXPECT_TRUE(Profile()->hasPassTutorial(7));
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 1);
    EXPECT_NE(GameMainManager::getInstance(), nullptr) << "the first level's battle is loaded";
}

TEST_F(TutorialTest, AStepWhoseButtonIsMissingOrCoveredCanStillBeFinished)
{
    // Step 13 points at a retry button the map does not have.
    OpenMap(Player());
    Dialogs()->ShowTutorial(13);
    ASSERT_EQ(RunningStep(), 13);
    EXPECT_TRUE(Blocking());
    EXPECT_FALSE(Overlay()->IsPointing());
    ASSERT_NE(NextButton(), nullptr);
    EXPECT_EQ(NextButton()->getDisplayedOpacity(), 255) << "the picture's own button shows instead";
    EXPECT_EQ(Overlay()->GetTalkText(), PictureText("Label_TextAlone")) << "and the NPC says so";
    TapNext();
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(Picture());
    EXPECT_TRUE(Profile()->hasPassTutorial(13));

    // Step 7 with an offer open over the first level: the level cannot be seen, the button can.
    OpenMap(Player());
    Dialogs()->ShowPkg(19, true);
    Step(20);
    Dialogs()->ShowTutorial(7);
    ASSERT_EQ(RunningStep(), 7);
    EXPECT_FALSE(Overlay()->IsPointing());
    EXPECT_EQ(NextButton()->getDisplayedOpacity(), 255);
    TapNext();
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(Profile()->hasPassTutorial(7));
}

TEST_F(TutorialTest, StoreStepsUpgradeSelectSetDefaultAndGoHome)
{
    StoreManager* store = OpenStore(Newcomer(R"("gold":1430)"));
    ASSERT_NE(store, nullptr);
    Settle();
    ASSERT_EQ(Profile()->getWeaponLevel(101), 1);
    ASSERT_EQ(RunningStep(), 9) << "the store asks for its step on its first frame";
    EXPECT_TRUE(Overlay()->IsPointing()) << "step 9 points at the upgrade button";
    TapNext();
    EXPECT_EQ(Profile()->getWeaponLevel(101), 2) << "the first upgrade is bought";
    EXPECT_EQ(SavedInt(SavedFile(), "Weapon_101_Lv"), 2);
    EXPECT_TRUE(Profile()->hasPassTutorial(9));

    // About 1,340 gold left: the Sky Mortar (1,800) is out of reach, the Lance Bolt (800) is not.
    ASSERT_EQ(RunningStep(), 10);
    EXPECT_TRUE(Overlay()->IsPointing());
    EXPECT_EQ(Overlay()->GetPointTarget(), Find("Select_1_2"));
    TapNext();
    Settle();
    EXPECT_EQ(store->mCurrentSelectGoodID(), 102) << "the gun shown is selected";

    ASSERT_EQ(RunningStep(), 11);
    EXPECT_TRUE(Overlay()->IsPointing()) << "step 11 points at the unlock button";
    EXPECT_EQ(Overlay()->GetTalkText(), PictureText(TutorialStep_11::kUnlockText));
    Profile()->mCanSave = false; // as it may be since a first launch
    TapNext();
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1) << "unlocked with gold";
    EXPECT_EQ(Profile()->getGold(), 1430 - 90 - 800);
    EXPECT_EQ(Profile()->getDefaultWeapon(), 102);

    ASSERT_EQ(RunningStep(), 12);
    EXPECT_TRUE(Profile()->mCanSave) << "step 12 allows saving again";
    EXPECT_EQ(Overlay()->GetPointTarget(), Find("Group_Gold/Btn_Home"));
    TapNext();
    Step(5);
    EXPECT_NE(MapManager::getInstance(), nullptr) << "home: back on the map";
    EXPECT_EQ(Profile()->GetArg("WinFirstLevel", "false"), "true");
    engine::ValueMap saved = SavedFile();
    EXPECT_EQ(SavedInt(saved, "Tutorial_12"), 1);
    EXPECT_EQ(SavedInt(saved, "DefaultWeapon"), 102);

    // A later store visit asks again; step 9 is passed, so nothing shows.
    SceneManager::getInstance()->PushScene(ESceneName::Store);
    Step(3);
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
}

TEST_F(TutorialTest, EveryStoreStepPointsAtWhatThePlayerCanDoThen)
{
    // Whatever the player holds, each step shown points at a button that does something now,
    // and steps with nothing to do are passed over.
    struct Case {
        const char* name;
        const char* profile;
        std::vector<int> steps; ///< the steps shown, in order
        const char* shown;      ///< the gun step 10 selects ("" when it is passed over)
        int defaultWeapon;      ///< after step 11
        bool unlocks;           ///< step 11 unlocks the gun with gold
    };
    const Case cases[] = {
        {"rich", R"("gold":5000)", {9, 10, 11, 12}, "Select_1_2", 102, true},
        {"an owned gun", R"("gold":300,"Weapon_104_Lv":1)", {9, 10, 11, 12}, "Select_1_4", 104, false},
        {"the default already set",
         R"("gold":300,"Weapon_104_Lv":1,"DefaultWeapon":104)",
         {9, 12},
         "",
         104,
         false},
        // Step 9 would only open an offer, and there is no gun to show: straight to going home.
        {"poor", R"("gold":50)", {12}, "", 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreManager* store = OpenStore(Newcomer(c.profile));
        ASSERT_NE(store, nullptr);
        Settle();
        std::vector<int> seen;
        for (int guard = 0; guard < 8 && Picture(); ++guard) {
            const int step = RunningStep();
            seen.push_back(step);
            EXPECT_TRUE(Overlay()->IsPointing())
                << "step " << step << " points at nothing the player can tap";
            if (step == 10) {
                EXPECT_EQ(Overlay()->GetPointTarget(), Find(c.shown));
            }
            const int level = Profile()->getWeaponLevel(store->mCurrentSelectGoodID());
            const int gold = Profile()->getGold();
            TapNext();
            Settle();
            if (step == 9) {
                EXPECT_EQ(Profile()->getWeaponLevel(101), 2);
            }
            if (step == 11 && c.unlocks) {
                EXPECT_EQ(level, 0);
                EXPECT_LT(Profile()->getGold(), gold);
            }
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(Profile()->getDefaultWeapon(), c.defaultWeapon);
        EXPECT_TRUE(Profile()->hasPassTutorial(12));
        Step(5);
        EXPECT_NE(MapManager::getInstance(), nullptr) << "the last step goes home";
    }
}

TEST_F(TutorialTest, AStepIdWithoutAClassClearsTheRunningStep)
{
    ASSERT_NE(OpenBattle(1), nullptr);
    Dialogs()->ShowTutorial(1);
    ASSERT_TRUE(Overlay()->mStepUpdate);
    Dialogs()->ShowTutorial(0); // a "Tutorial" row without its step
    EXPECT_EQ(Overlay()->GetStep(), nullptr);
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(Overlay()->mStepUpdate);
    // No step: updates and "OnNext" do nothing, even if something asked for updates.
    Overlay()->mStepUpdate = true;
    Step(3);
    Scene()->sendMessageToNode(Dialogs()->GetTutorialNode(), "YmButtonMessage", "OnNext",
                               static_cast<engine::Node*>(nullptr));
    Overlay()->mStepUpdate = false;

    // A step that paused the battle gives the pause back when it is replaced.
    Dialogs()->ShowTutorial(3);
    ASSERT_TRUE(BattlePaused());
    Dialogs()->ShowTutorial(0);
    EXPECT_FALSE(BattlePaused());
    EXPECT_FALSE(Blocking());
}

TEST_F(TutorialTest, AStepReplacedInsideItsOwnFinishIsFreedAfterItReturns)
{
    OpenMap(Player());
    Dialogs()->ShowTutorial(13);
    TutorialUI* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    overlay->mStep.reset(new ReplacingStep());
    overlay->mStep->mTutorialUI = overlay;
    ASSERT_TRUE(ReplacingStep::sAlive);
    Scene()->sendMessageToNode(Dialogs()->GetTutorialNode(), "YmButtonMessage", "OnNext",
                               static_cast<engine::Node*>(nullptr));
    EXPECT_TRUE(ReplacingStep::sAliveAfterReplace) << "freed while its own OnNext still ran";
    EXPECT_FALSE(ReplacingStep::sAlive) << "freed once OnNext returned";
    EXPECT_EQ(overlay->GetStep(), nullptr);
}

TEST_F(TutorialTest, ABrokenPictureOrAMissingLockFinishesTheStepAtOnce)
{
    // A picture that does not read: step 3 ends as its button would end it.
    ReplaceSceneFile("Jsons/TutorialUI/Tutorial_3.json", "{ not json");
    ASSERT_NE(OpenBattle(1), nullptr);
    Dialogs()->ShowTutorial(3);
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(BattlePaused());
    EXPECT_EQ(Hud()->mCurWeaponSlot, 4);

    // The item's lock is missing from the HUD: step 5 does not wait behind the collider.
    engine::Node* lock = Scene()->findNode(TutorialStep_5::kLockerPath);
    ASSERT_NE(lock, nullptr);
    lock->removeFromParent();
    Dialogs()->ShowTutorial(5);
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(BattlePaused());

    // A picture without its "OnNext" button: step 7 presses the first level at once.
    ReplaceSceneFile("Jsons/TutorialUI/Tutorial_7.json",
                     R"({"name":"Tutorial_7","children":[{"name":"Label_Text","type":"UILabel",)"
                     R"("text":"Hi","fontPath":"Font/DejaVuSans-Bold.ttf","fontType":"ttf","size":20}]})");
    OpenMap(ReturningPlayer(R"("Tutorial_888":1,"hasBuyPkg_Login":1)"));
    EXPECT_FALSE(Picture());
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(Profile()->hasPassTutorial(7));
    Step(3);
    EXPECT_NE(GameMainManager::getInstance(), nullptr);
}

} // namespace kftest

namespace kftest {

TEST_F(TutorialTest, ATutorialBattleOutlastedEndsAsWhenTheShipFalls)
{
    GameMainManager* m = OpenBattle(0, ReturningPlayer(R"("hasBuyPkg_Login":1)"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->mGameMode, EGameMode::Tutorial);
    ASSERT_FALSE(Profile()->hasPassTutorial(888));
    // The script has run out with the ship still flying and nothing left on the field.
    LevelScriptRunner* script = m->mScriptRunner.get();
    ASSERT_NE(script, nullptr);
    script->mCommands.clear();
    script->mStatus = LevelScriptRunner::Finished;
    // An enemy the last command has just made counts before it is on the list.
    engine::Node* last = m->CreateEnemy(1);
    ASSERT_NE(last, nullptr);
    Step();
    EXPECT_FALSE(Profile()->hasPassTutorial(888)) << "the last enemy is still to come";
    auto* enemy = dynamic_cast<EnemyLogic*>(last->getComponent("EnemyLogic_1"));
    ASSERT_NE(enemy, nullptr);
    enemy->AutoDie(); // it flies off, or the ship shoots it: the field is clear
    Step(2);
    EXPECT_NE(LevelDataCenter::getInstance()->mBattleResult, EBattleResult::Won)
        << "no victory in the tutorial";
    EXPECT_TRUE(Profile()->hasPassTutorial(888));
    EXPECT_EQ(SavedInt(SavedFile(), "Tutorial_888"), 1);
    EXPECT_EQ(Profile()->getUnlockLevel(), 1) << "no level is cleared by the tutorial";
    // The ship falling meanwhile ends nothing a second time.
    m->HurtPlayer(1 << 30);
    StepSeconds(GameMainLogic_Tutorial::kEndWordDelay + 1.5f); // slowed for a moment by the last enemy's zoom

    // Its last word says what happened and waits for the player, over the paused battle.
    ASSERT_EQ(RunningStep(), GameMainLogic_Tutorial::kEndStep);
    EXPECT_TRUE(Picture());
    EXPECT_TRUE(Blocking());
    EXPECT_TRUE(BattlePaused());
    EXPECT_EQ(Overlay()->GetTalkText(), PictureText("Label_Text"))
        << "the ship fell: the swarm was too strong";
    StepSeconds(5.f);
    EXPECT_EQ(MapManager::getInstance(), nullptr) << "no silent way to the map";
    TapNext();
    Step(5);
    EXPECT_NE(MapManager::getInstance(), nullptr) << "its button goes to the map";
    EXPECT_TRUE(Profile()->hasPassTutorial(GameMainLogic_Tutorial::kEndStep));
}

TEST_F(TutorialTest, TheTutorialsLastWordFitsHowItEnded)
{
    // Outlasted (the script has run out, the ship still flies) or fallen: each has its own words.
    for (bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "fallen" : "outlasted");
        GameMainManager* m = OpenBattle(0, ReturningPlayer(R"("hasBuyPkg_Login":1)"));
        ASSERT_NE(m, nullptr);
        auto* label = dynamic_cast<engine::Label*>(Scene()->findNode("//Label_Level"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Tutorial") << "level 0 is no level of an area";
        if (fallen) {
            m->HurtPlayer(1 << 30);
        } else {
            ASSERT_NE(m->mGameLogic, nullptr);
            m->mGameLogic->OnPlayerDie();
        }
        StepSeconds(GameMainLogic_Tutorial::kEndWordDelay + 0.2f);
        ASSERT_EQ(RunningStep(), GameMainLogic_Tutorial::kEndStep);
        const std::string said = Overlay()->GetTalkText();
        EXPECT_EQ(said, PictureText(fallen ? "Label_Text" : TutorialStep_14::kHeldOutText));
        EXPECT_NE(said.find(fallen ? "too strong" : "held out"), std::string::npos) << said;
        EXPECT_NE(said.find("store"), std::string::npos) << "it says what to do next: " << said;
    }
}

} // namespace kftest
