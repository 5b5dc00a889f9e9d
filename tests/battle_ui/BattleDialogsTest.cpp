// The pause, victory, defeat, revive and unlock dialogs in real battles, read
// from the shipped dialog files and answered through their buttons.
#include <string>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/DialogFixture.h"
#include "battle_ui/GameLoseUI.h"
#include "battle_ui/GameWinUI.h"
#include "engine/input/Event.h"
#include "engine/platform/View.h"
#include "engine/render/Label.h"
#include "platform/PlatformManager.h"

using namespace kftest;

namespace {

std::string Text(engine::Node* label)
{
    auto* l = dynamic_cast<engine::Label*>(label);
    return l ? l->getString() : std::string("<no label>");
}

/// A profile that has reached level.
std::string ProfileAt(int level, int gems = 0)
{
    return "{\"mSaveVersion\":1,\"mUnlockLevel\":\"" + std::to_string(level) + "\",\"gem\":\"" +
           std::to_string(gems) + "\"}";
}

/// Parked far off the screen, as the dialogs keep buttons that must not be pressed yet.
bool Hidden(engine::Node* button)
{
    return button && (button->getPositionY() > 5000.f || button->getPositionY() < -5000.f);
}

} // namespace

class VictoryDialogTest : public DialogTest {
protected:
    /// Shows the victory dialog of a battle of level with these counters.
    GameWinUI* ShowVictory(int level, int kills, int combo, int award)
    {
        Boot(ProfileAt(level));
        StartBattle(level);
        LevelDataCenter* data = LevelDataCenter::getInstance();
        data->mKillCount = kills;
        data->mMaxCombo = combo;
        data->mAwardGold = award;
        Dialogs()->ShowGameWin(true);
        engine::Node* win = Dialogs()->mWinUI;
        EXPECT_TRUE(Shown(win));
        return win ? dynamic_cast<GameWinUI*>(win->getComponent("GameWinUI")) : nullptr;
    }
};

TEST_F(VictoryDialogTest, EachCounterRunsHalfASecondAndEndsOnItsValue)
{
    GameWinUI* win = ShowVictory(1, 100, 7, 340);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(Text(win->mLabels[0]), "0");
    int frames = 0;
    while (win->mCountIndex == GameWinUI::kIdle && frames < 45) {
        Step();
        ++frames;
    }
    ASSERT_EQ(win->mCountIndex, 0);
    EXPECT_NEAR(frames / 45.f, 0.5f, 1.5f / 45.f) << "the first counter starts 0.5 s after the dialog";
    // Driven with exact times from here: half way after 0.25 s, the value at the end.
    EXPECT_GT(win->mCountTimer, 0.45f);
    EXPECT_LE(std::stoi(Text(win->mLabels[0])), 10);
    win->Update(win->mCountTimer - 0.2499f);
    EXPECT_EQ(Text(win->mLabels[0]), "50");
    win->Update(0.25f);
    EXPECT_EQ(Text(win->mLabels[0]), "100");
    EXPECT_EQ(win->mCountIndex, 1);
    win->Update(0.5f);
    EXPECT_EQ(Text(win->mLabels[1]), "7");
    EXPECT_TRUE(Hidden(Find("Btn_Continue", Dialogs()->mWinUI))) << "buttons wait for the third counter";
    win->Update(0.5f);
    EXPECT_EQ(Text(win->mLabels[2]), "340");
    EXPECT_FALSE(Hidden(Find("Btn_Continue", Dialogs()->mWinUI)));
    EXPECT_FALSE(Hidden(Find("Btn_Store", Dialogs()->mWinUI)));
    // Tutorial step 8 not passed yet: it comes before the lucky roll.
    EXPECT_EQ(mSeam.mAsked.back(), "Tutorial:8");
}

TEST_F(VictoryDialogTest, ZeroCountersStillRunAllThreeThenTheButtonsActOnce)
{
    GameWinUI* win = ShowVictory(1, 0, 0, 0);
    ASSERT_NE(win, nullptr);
    engine::Node* dialog = Dialogs()->mWinUI;
    engine::Node* next = Find("Btn_Continue", dialog);
    StepSeconds(1.8f); // 0.5 s before the first counter, two counters and a half
    EXPECT_TRUE(Hidden(next));
    Press(dialog, "OnContinue"); // not on screen yet, and the dialog ignores it meanwhile
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    StepSeconds(0.3f);
    EXPECT_EQ(win->mCountIndex, 3);
    EXPECT_FALSE(Hidden(next));
    EXPECT_EQ(Text(win->mLabels[2]), "0");
    StepSeconds(0.5f); // the buttons' own pop-in
    const size_t stack = SceneManager::getInstance()->mSceneStack.size();
    TapButton(next);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_EQ(SceneManager::getInstance()->mSceneStack.size(), stack + 1) << "pushed once";
}

TEST_F(VictoryDialogTest, PackageSeventeenStartsTheNextLevelOnceAndNeverPastThirty)
{
    struct Case {
        int level, next;
    } cases[] = {{7, 8}, {30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShowVictory(c.level, 3, 2, 1);
        const unsigned serial = Serial();
        // Granted twice in one frame, with the store button pressed too: one next level, one battle.
        PlatformManager::GrantPkg(17);
        PlatformManager::GrantPkg(17);
        Step(1);
        EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, c.next);
        Step(2);
        EXPECT_EQ(Serial(), serial + 1) << "exactly one battle is loaded";
        EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, c.next);
        EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    }
}

TEST_F(VictoryDialogTest, OtherPackagesLeaveTheDialogAsItIs)
{
    ShowVictory(7, 3, 2, 1);
    const unsigned serial = Serial();
    PlatformManager::GrantPkg(16);
    Step(3);
    EXPECT_EQ(Serial(), serial);
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 7);
}

TEST_F(VictoryDialogTest, FirstClearShowsTheUnlockCardThenTheVictory)
{
    Boot(ProfileAt(3));
    GameMainManager* m = StartBattle(3);
    m->ShowGameWin(true); // level 3 unlocks weapon 102 on its first clear
    StepSeconds(3.1f);
    GameDialogManager* dialogs = Dialogs();
    engine::Node* card = dialogs->mUnlockUI;
    ASSERT_TRUE(Shown(card));
    EXPECT_FALSE(Shown(dialogs->mWinUI));
    EXPECT_TRUE(ShowsFrame(Find("Sprite_Icon", card), "Icon_Weapon_102"));
    EXPECT_EQ(Text(Find("Label_Name", card)), "Lance Bolt");
    StepSeconds(0.4f); // grown in, and the award burst on it
    Press(card, "OnClose");
    Press(card, "OnClose");
    EXPECT_FALSE(Shown(dialogs->mWinUI)) << "the victory follows 0.25 s later";
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(dialogs->mWinUI));
    EXPECT_EQ(dialogs->mUnlockUI, nullptr) << "the card is dropped once hidden";
    // Shown again it is read anew, for the object asked for now.
    dialogs->ShowUnlockUI(true, 401);
    ASSERT_NE(dialogs->mUnlockUI, nullptr);
    EXPECT_TRUE(ShowsFrame(Find("Sprite_Icon", dialogs->mUnlockUI), "Icon_Pet_401"));
    // An object without an icon keeps the card's own content.
    dialogs->ShowUnlockUI(false, 0);
    StepSeconds(0.3f);
    dialogs->ShowUnlockUI(true, 999);
    EXPECT_EQ(Text(Find("Label_Name", dialogs->mUnlockUI)), "");
}

TEST_F(DialogTest, PauseKeepsItsNodeResumesOnceAndLeavesForTheMap)
{
    Boot();
    ASSERT_NE(StartBattle(1), nullptr);
    TapButton(Find("Btn_Pause"));
    GameDialogManager* dialogs = Dialogs();
    engine::Node* pause = dialogs->mPauseUI;
    ASSERT_TRUE(Shown(pause));
    const float before = BattleView::Current().seconds();
    Press(pause, "OnContinue"); // still popping in
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(pause));
    EXPECT_EQ(BattleView::Current().seconds(), before) << "the battle waits behind the dialog";
    TapButton(Find("Btn_Continue", pause));
    EXPECT_FALSE(Shown(pause));
    StepSeconds(0.5f);
    EXPECT_GT(BattleView::Current().seconds(), before);
    TapButton(Find("Btn_Pause"));
    EXPECT_EQ(dialogs->mPauseUI, pause) << "the same node comes back";
    EXPECT_TRUE(Shown(pause));
    StepSeconds(0.5f);
    TapButton(Find("Btn_Exit", pause));
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
}

class ReviveDialogTest : public DialogTest {
protected:
    engine::Node* DestroyAt(int level, int gems)
    {
        Boot(ProfileAt(level, gems));
        mBattle = StartBattle(level);
        DestroyShip(mBattle);
        engine::Node* revive = Dialogs()->mReviveUI;
        EXPECT_TRUE(Shown(revive));
        EXPECT_EQ(mBattle->mGameState, EGameState::Reviving);
        return revive;
    }
    GameMainManager* mBattle = nullptr;
};

TEST_F(ReviveDialogTest, TwentyGemsReviveOnceWithAutomaticFire)
{
    engine::Node* revive = DestroyAt(1, 40);
    GameDataCenter* profile = GameDataCenter::getInstance();
    Press(revive, "OnRevive"); // during its pop-in: nothing happens
    EXPECT_EQ(profile->getGem(), 40);
    StepSeconds(0.4f);
    // Two presses in one frame pay once.
    Press(revive, "OnRevive");
    Press(revive, "OnRevive");
    EXPECT_EQ(profile->getGem(), 20);
    EXPECT_FALSE(Shown(revive));
    const BattleView battle = BattleView::Current();
    EXPECT_TRUE(battle.running());
    EXPECT_EQ(battle.shipHp(), battle.shipFullHp());
    EXPECT_GT(battle.autoFireSeconds(), 0.f);
    const float before = battle.seconds();
    StepSeconds(0.5f);
    EXPECT_GT(BattleView::Current().seconds(), before) << "the battle runs again";
    // The charge is saved at once.
    EXPECT_EQ(GameDataCenter::getInstance()->getGem(), 20);
}

TEST_F(ReviveDialogTest, WithoutTheGemsTheShopIsAskedAndNothingIsCharged)
{
    engine::Node* revive = DestroyAt(1, 19);
    StepSeconds(0.4f);
    TapButton(Find("Btn_Revive", revive));
    EXPECT_EQ(GameDataCenter::getInstance()->getGem(), 19);
    ASSERT_FALSE(mSeam.mAsked.empty());
    EXPECT_EQ(mSeam.mAsked.back(), "Shop:2");
    EXPECT_TRUE(Shown(revive)) << "the offer stays";
    EXPECT_EQ(mBattle->mGameState, EGameState::Reviving);
    EXPECT_EQ(LevelDataCenter::getInstance()->mBattleResult, EBattleResult::Running);
}

TEST_F(ReviveDialogTest, GivingUpTheFirstLevelShowsOnlyTheDefeatWithoutItsStore)
{
    engine::Node* revive = DestroyAt(1, 0);
    StepSeconds(0.4f);
    TapButton(Find("Btn_Close", revive));
    GameDialogManager* dialogs = Dialogs();
    EXPECT_FALSE(Shown(revive));
    ASSERT_TRUE(Shown(dialogs->mLoseUI));
    EXPECT_EQ(LevelDataCenter::getInstance()->mBattleResult, EBattleResult::Lost);
    EXPECT_TRUE(Hidden(Find("Btn_Store", dialogs->mLoseUI)));
    for (const std::string& asked : mSeam.mAsked)
        EXPECT_EQ(asked.find("Pkg:"), std::string::npos) << asked;
}

TEST_F(ReviveDialogTest, GivingUpLaterOffersThePackageOfTheFailedAndShowsTheStore)
{
    mSeam.mHave = {26, 11};
    engine::Node* revive = DestroyAt(3, 0);
    StepSeconds(0.4f);
    Press(revive, "OnClose");
    ASSERT_FALSE(mSeam.mAsked.empty());
    EXPECT_EQ(mSeam.mAsked.back(), "Pkg:26");
    engine::Node* store = Find("Btn_Store", Dialogs()->mLoseUI);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(Hidden(store));
}

TEST_F(ReviveDialogTest, RetryRestartsTheSameLevelOnce)
{
    engine::Node* revive = DestroyAt(4, 0);
    StepSeconds(0.4f);
    Press(revive, "OnClose");
    engine::Node* lose = Dialogs()->mLoseUI;
    auto* ui = dynamic_cast<GameLoseUI*>(lose->getComponent("GameLoseUI"));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Text(ui->mLabels[2]), "0");
    StepSeconds(0.4f);
    const unsigned serial = Serial();
    // The retry button, a second press and package 17 in one frame: one battle.
    TapButton(Find("Btn_Retry", lose));
    Press(lose, "OnRetry");
    PlatformManager::GrantPkg(17);
    Step(3);
    EXPECT_EQ(Serial(), serial + 1);
    EXPECT_EQ(BattleView::Level(), 4);
    EXPECT_TRUE(BattleView::Current().running());
    EXPECT_EQ(BattleView::Result(), EBattleResult::Running);
}

TEST_F(ReviveDialogTest, PackageSeventeenOnTheDefeatRetriesTheLevel)
{
    engine::Node* revive = DestroyAt(6, 0);
    StepSeconds(0.4f);
    Press(revive, "OnClose");
    const unsigned serial = Serial();
    PlatformManager::GrantPkg(17);
    Step(3);
    EXPECT_EQ(Serial(), serial + 1);
    EXPECT_EQ(LevelDataCenter::getInstance()->mLevel, 6);
}

// Leaving while something animates: nothing that was scheduled may run on what is gone (the sanitizer
// build turns any such call into a failure).
TEST_F(VictoryDialogTest, LeavingOrGrantingWhileTheCountersRunLeavesNothingBehind)
{
    enum Leave { Grant, Scene, BackKey };
    for (Leave leave : {Grant, Scene, BackKey}) {
        SCOPED_TRACE(leave);
        GameWinUI* win = ShowVictory(2, 40, 5, 160);
        StepSeconds(0.8f);
        ASSERT_EQ(win->mCountIndex, 0);
        if (leave == Grant) PlatformManager::GrantPkg(17);
        if (leave == Scene) SceneManager::getInstance()->LoadScene(ESceneName::Map);
        if (leave == BackKey) {
            mHarness->GetView()->handleKey(engine::KeyCode::KEY_BACK, true);
            mHarness->GetView()->handleKey(engine::KeyCode::KEY_BACK, false);
        }
        StepSeconds(3.f);
        if (leave == BackKey) {
            // The battle has no use for the key: the dialog just counts on.
            EXPECT_EQ(win->mCountIndex, 3);
            EXPECT_EQ(Text(win->mLabels[0]), "40");
        }
    }
}

TEST_F(DialogTest, LeavingWhileTheUnlockCardGoesLeavesNothingBehind)
{
    Boot(ProfileAt(3));
    GameMainManager* m = StartBattle(3);
    m->ShowGameWin(true);
    StepSeconds(3.5f);
    ASSERT_NE(Dialogs()->mUnlockUI, nullptr);
    Press(Dialogs()->mUnlockUI, "OnClose");
    Step(2);
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    StepSeconds(1.f);
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
}

// The tutorial presses buttons found by name below the scene root ("//Btn_Store" on the first victory,
// "//Btn_Retry" on a defeat): over a battle those names must reach the dialogs' own buttons, not a HUD
// widget.
TEST_F(VictoryDialogTest, TheTutorialsButtonPathsReachTheDialogsButtons)
{
    ShowVictory(1, 1, 1, 1);
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    engine::Node* store = scene->findNode("//Btn_Store");
    EXPECT_EQ(store, Find("Btn_Store", Dialogs()->mWinUI));
    DestroyShip(GameMainManager::getInstance());
    Dialogs()->ShowGameLose(true);
    EXPECT_EQ(scene->findNode("//Btn_Retry"), Find("Btn_Retry", Dialogs()->mLoseUI));
}

// The battle's first frame has enough to build: the four dialogs are read one a frame after it, and one
// asked for sooner is read at once.
TEST_F(DialogTest, TheMainDialogsAreReadOneAFrameAfterTheFirst)
{
    Boot();
    ASSERT_NE(StartBattle(1, 1), nullptr);
    GameDialogManager* dialogs = Dialogs();
    ASSERT_NE(dialogs, nullptr);
    auto read = [dialogs] {
        return int(dialogs->mPauseUI != nullptr) + int(dialogs->mWinUI != nullptr) +
               int(dialogs->mReviveUI != nullptr) + int(dialogs->mLoseUI != nullptr);
    };
    EXPECT_EQ(read(), 0) << "none on the first frame";
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(read(), frame);
    }
    Step(3);
    EXPECT_EQ(read(), 4);

    StartBattle(2, 1);
    dialogs = Dialogs();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(read(), 0);
    dialogs->ShowRevive(true);
    ASSERT_NE(dialogs->mReviveUI, nullptr);
    EXPECT_TRUE(Shown(dialogs->mReviveUI));
}
