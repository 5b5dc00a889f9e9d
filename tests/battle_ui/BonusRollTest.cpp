// The slot machine and the icon roll that open every area's fifth level, in
// real battles: reel travel, the battle start with what was rolled, thin
// tables, and leaving while the reels turn.
#include <memory>
#include <string>

#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/PetLogic.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/BonusRollOutcome.h"
#include "battle_ui/DialogFixture.h"
#include "battle_ui/GameLaBaUI.h"
#include "battle_ui/GameRandomWeaponUI.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/LaBaGroupUI.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/OOFormArray.h"
#include "data/TableRecords.h"

using namespace kftest;

namespace {

const char* const kLevel5 = "{\"mSaveVersion\":1,\"mUnlockLevel\":\"5\"}";

/// Swaps the roll's table for a test's own and puts the shipped one back afterwards.
class RollTableScope {
public:
    explicit RollTableScope(const std::string& text)
    {
        GameRandomWeaponProbility::LoadTable(OOFormArray::GetForm(text));
    }
    ~RollTableScope()
    {
        GameRandomWeaponProbility::LoadTable(OOFormArray::GetFromPath(GameRandomWeaponProbility::Path()));
    }
};

int PetOf(GameMainManager* m)
{
    if (!m->mPetNode) return 0;
    auto* pet = dynamic_cast<PetLogic*>(m->mPetNode->getComponent("PetLogic"));
    return pet && pet->mPetData ? pet->mPetData->mID() : -1;
}

} // namespace

class SlotMachineTest : public DialogTest {
protected:
    GameLaBaUI* Open(const std::string& profile = kLevel5, int level = 5)
    {
        Boot(profile);
        mBattle = StartBattle(level);
        engine::Node* roll = Dialogs()->mLaBaUI;
        EXPECT_TRUE(Shown(roll));
        return roll ? dynamic_cast<GameLaBaUI*>(roll->getComponent("GameLaBaUI")) : nullptr;
    }
    /// Runs frames until the battle has started, at most seconds.
    bool RunUntilStarted(float seconds)
    {
        for (int f = 0; f < static_cast<int>(seconds * 45.f); ++f) {
            if (BattleView::Current().running()) return true;
            Step();
        }
        return BattleView::Current().running();
    }
    GameMainManager* mBattle = nullptr;
};

TEST_F(SlotMachineTest, ReelTravelBringsTheTargetToTheMiddleAfterItsTurns)
{
    GameLaBaUI* roll = Open();
    ASSERT_NE(roll, nullptr);
    LaBaGroupUI* reel = roll->mReels[1];
    ASSERT_NE(reel, nullptr);
    ASSERT_EQ(reel->mStrip, (std::vector<int>{102, 103, 104, 105}));
    struct Case {
        int shownIndex, target, reelNumber;
        float distance;
    } cases[] = {
        {2, 102, 1, 100.f * (2 + 4 * 5)}, // icon 2 shows 104, rolling to 102 as the second reel
        {2, 102, 2, 100.f * (2 + 4 * 6)}, // and as the third
        {0, 102, 1, 100.f * (0 + 4 * 5)}, // already in the middle: still the full turns
        {3, 101, 2, 100.f * (1 + 4 * 6)}, // not on the strip: rolls to the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        reel->mNextIndex = (c.shownIndex + 2) % 4;
        ASSERT_TRUE(reel->StartRoll(c.target, c.reelNumber));
        EXPECT_FLOAT_EQ(reel->mDistance, c.distance);
        reel->mState = LaBaGroupUI::Idle;
    }
    // A reel whose type has no strip does not roll at all.
    reel->mStrip = LaBaGroupUI::StripFor(static_cast<EGoodKind>(7));
    EXPECT_FALSE(reel->StartRoll(102, 1));
    EXPECT_EQ(reel->mState, LaBaGroupUI::Idle);
}

TEST_F(SlotMachineTest, AReelStopsOnTheRolledObjectEvenOneOffItsStrip)
{
    GameLaBaUI* roll = Open();
    ASSERT_NE(roll, nullptr);
    LaBaGroupUI* reel = roll->mReels[2];
    for (int target : {104, 101, 0}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(reel->StartRoll(target, 2));
        int frames = 0;
        while (reel->mState == LaBaGroupUI::Rolling && frames < 45 * 30) {
            reel->Update(1.f / 45.f);
            ++frames;
        }
        ASSERT_EQ(reel->mState, LaBaGroupUI::Stopped) << "every roll ends";
        engine::Sprite* middle = reel->GetMiddleIcon();
        ASSERT_NE(middle, nullptr);
        EXPECT_FLOAT_EQ(middle->getPositionY(), 0.f);
        if (target)
            EXPECT_TRUE(ShowsFrame(middle, "Icon_Weapon_" + std::to_string(target)));
        else
            EXPECT_LT(middle->getOpacity(), 255) << "nothing rolled: the middle shows faded";
    }
}

TEST_F(SlotMachineTest, TheRollStartsTheBattleWithTwoWeaponsAndAPetOnce)
{
    GameLaBaUI* roll = Open();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(mBattle->mGameState, EGameState::Waiting) << "the script waits for the roll";
    const BonusRollOutcome::Outcome outcome = roll->mOutcome;
    ASSERT_EQ(outcome.size(), 3u);
    TapButton(Find("Btn_Start", Dialogs()->mLaBaUI));
    EXPECT_TRUE(roll->mStarted);
    Press(Dialogs()->mLaBaUI, "OnStartGame"); // a second start changes nothing
    const float distance = roll->mReels[0]->mDistance;
    Step();
    EXPECT_LT(roll->mReels[0]->mDistance, distance);
    ASSERT_TRUE(RunUntilStarted(20.f));
    EXPECT_EQ(Dialogs()->mLaBaUI, nullptr) << "the roll closes";
    PlayerLogic* ship = mBattle->mPlayer;
    for (int k = 1; k <= 2; ++k) {
        PlayerWeapon* w = ship->GetSlotWeapon(k + 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->mWeaponID, outcome[static_cast<size_t>(k)].first);
        ASSERT_NE(w->mRecord, nullptr);
        EXPECT_EQ(w->mRecord->mLevel(), outcome[static_cast<size_t>(k)].second);
    }
    EXPECT_EQ(ship->GetSlotWeapon(1)->mWeaponID, 101);
    EXPECT_EQ(ship->GetCurSlot(), 1);
    EXPECT_EQ(PetOf(mBattle), outcome[0].first);
}

TEST_F(SlotMachineTest, ThinTablesStillEndAndHandOutOnlyWhatHasARecord)
{
    // One weapon (at a level past the table's last row) and no pet at level 5.
    RollTableScope table("mID\tmName\tmLevel\t5\t15\t25\r105\tArc\t99\t10\t0\t0\r401\tFalcon\t1\t0\t1\t1\r");
    GameLaBaUI* roll = Open();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->mOutcome[0], std::make_pair(0, 0));
    EXPECT_EQ(roll->mOutcome[1], std::make_pair(0, 0));
    EXPECT_EQ(roll->mOutcome[2], std::make_pair(105, 10)) << "the highest level with a record";
    Press(Dialogs()->mLaBaUI, "OnStartGame");
    ASSERT_TRUE(RunUntilStarted(20.f));
    EXPECT_EQ(mBattle->mPlayer->GetSlotWeapon(2), nullptr) << "nothing rolled for slot 2";
    ASSERT_NE(mBattle->mPlayer->GetSlotWeapon(3), nullptr);
    EXPECT_NE(mBattle->mPlayer->GetSlotWeapon(3)->mRecord, nullptr);
    EXPECT_EQ(mBattle->mPetNode, nullptr);
}

TEST_F(SlotMachineTest, TheEndWaitsForTheThirdReelOnly)
{
    GameLaBaUI* roll = Open();
    ASSERT_NE(roll, nullptr);
    Press(Dialogs()->mLaBaUI, "OnStartGame");
    // The first reel is made to run long: the roll still ends when the third stops.
    roll->mReels[0]->mDistance += 100.f * 40;
    while (roll->mReels[2]->mState == LaBaGroupUI::Rolling)
        Step();
    EXPECT_TRUE(roll->mEnded);
    EXPECT_EQ(roll->mReels[0]->mState, LaBaGroupUI::Rolling)
        << "it keeps turning until its own distance is used";
}

TEST_F(SlotMachineTest, LeavingWhileTheReelsTurnOrBeforeTheBattleStartsLeavesNothingBehind)
{
    for (bool rollEnded : {false, true}) {
        SCOPED_TRACE(rollEnded);
        GameLaBaUI* roll = Open();
        ASSERT_NE(roll, nullptr);
        Press(Dialogs()->mLaBaUI, "OnStartGame");
        if (rollEnded) {
            // Between the end of the roll and the battle start it schedules.
            while (!roll->mEnded)
                Step();
            Step(10);
        } else {
            StepSeconds(0.5f);
        }
        EXPECT_EQ(mBattle->mGameState, EGameState::Waiting);
        const unsigned old = BattleView::Current().serial();
        // A retry of the same level: nothing of the old roll may start the new battle.
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
        StepSeconds(3.f);
        GameMainManager* fresh = GameMainManager::getInstance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(BattleView::Current().serial(), old);
        EXPECT_EQ(fresh->mGameState, EGameState::Waiting) << "the new battle waits for its own roll";
        ASSERT_NE(Dialogs(), nullptr);
        EXPECT_TRUE(Shown(Dialogs()->mLaBaUI));
    }
}

TEST_F(DialogTest, TheIconRollSettlesPetAndWeaponsInOneHundredEightyOneUpdates)
{
    Boot(kLevel5);
    GameMainManager* m =
        StartBattle(5, 3, [](GameDialogManager* d) { d->mRollFile = "Jsons/GameRandomWeaponUI.json"; });
    engine::Node* dialog = Dialogs()->mLaBaUI;
    ASSERT_TRUE(Shown(dialog));
    auto* roll = dynamic_cast<GameRandomWeaponUI*>(dialog->getComponent("GameRandomWeaponUI"));
    ASSERT_NE(roll, nullptr);
    const BonusRollOutcome::Outcome outcome = roll->mOutcome;
    Press(dialog, "OnStartGame");
    Press(dialog, "OnStartGame");
    EXPECT_EQ(roll->mCounter, GameRandomWeaponUI::kFrames);
    auto settled = [&](int icon, int id) {
        const std::string frame =
            id / 100 == 4 ? "Icon_Pet_" + std::to_string(id) : "Icon_Weapon_" + std::to_string(id);
        return ShowsFrame(Find("Card_Icon_" + std::to_string(icon), dialog), frame);
    };
    Step(61); // counters 180 down to 120
    EXPECT_EQ(roll->mUpdates, 61);
    EXPECT_TRUE(settled(1, outcome[0].first));
    Step(60); // to 60
    EXPECT_TRUE(settled(2, outcome[1].first));
    Step(59); // to 1: one update to go
    EXPECT_EQ(roll->mCounter, 0);
    Step(1);
    EXPECT_EQ(roll->mUpdates, 181);
    EXPECT_TRUE(settled(3, outcome[2].first));
    EXPECT_EQ(m->mGameState, EGameState::Waiting) << "the battle starts a second after the roll";
    StepSeconds(1.1f);
    EXPECT_EQ(m->mGameState, EGameState::Playing);
    EXPECT_EQ(m->mPlayer->GetSlotWeapon(3)->mWeaponID, outcome[2].first);
    EXPECT_EQ(Dialogs()->mLaBaUI, nullptr);
}
