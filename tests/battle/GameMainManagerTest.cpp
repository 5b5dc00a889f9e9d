// The battle manager in a loaded battle scene: the mode a level runs in, the
// enemies it makes and counts, its queries and area damage, slow time, and
// the script commands that reach it.
#include <cmath>

#include "battle/BattleFixture.h"
#include "battle/GameMainLogic.h"
#include "battle/GameObjectPool.h"
#include "battle/PlayerLogic.h"
#include "data/TableRecords.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"

using engine::Vec2;
using kftest::BattleTest;
using kftest::BattleWithDialogsTest;

namespace {

// Returns a copy, so a test can keep walking it while a later frame sweeps dead enemies out of the
// manager's own list. A battle must be loaded, because the instance is dereferenced unchecked.
std::vector<EnemyLogic*> Listed()
{
    return GameMainManager::getInstance()->mEnemyList;
}

TEST(GameMode, ChosenFromTheLevelNumber)
{
    // 5, 15 and 25 map to LaBa while 10 and 30 stay Normal, so being a multiple of five is not
    // enough. 21 guards against a rule that looks at ranges of levels.
    struct {
        int level;
        EGameMode mode;
    } cases[] = {{0, EGameMode::Tutorial}, {5, EGameMode::LaBa},   {15, EGameMode::LaBa},
                 {25, EGameMode::LaBa},    {1, EGameMode::Normal}, {10, EGameMode::Normal},
                 {30, EGameMode::Normal},  {21, EGameMode::Normal}};
    for (const auto& c : cases)
        EXPECT_EQ(GameMainLogic::ModeForLevel(c.level), c.mode) << c.level;
    // 7 matches no mode the factory handles, and the answer must be null rather than some default
    // mode object.
    EXPECT_EQ(GameMainLogic::CreateGameLogic(static_cast<EGameMode>(7)), nullptr);
}

TEST_F(BattleTest, LevelsStartInTheirModes)
{
    GameMainManager* m = StartBattle(1);
    EXPECT_EQ(m->mGameMode, EGameMode::Normal);
    EXPECT_EQ(m->mGameState, EGameState::Playing);
    // Anything but NotStarted will do here: what matters is that loading the level also started
    // its script.
    EXPECT_NE(m->mScriptRunner->GetStatus(), LevelScriptRunner::NotStarted);
    ASSERT_NE(m->mPlayer, nullptr);
    EXPECT_EQ(m->mPlayer->getOwner()->getParent(), m->mGameLayer);
    EXPECT_EQ(m->mGameLayer->getParent(), m->getOwner());

    // Each StartBattle yields a new manager, so the pointer is taken again rather than reused from
    // the previous level.
    m = StartBattle(0);
    EXPECT_EQ(m->mGameMode, EGameMode::Tutorial);
    EXPECT_EQ(m->mGameState, EGameState::Playing);

    // Without the battle dialogs there is no roll to wait for: the slot-machine level plays with slot 1.
    m = StartBattle(15);
    EXPECT_EQ(m->mGameMode, EGameMode::LaBa);
    EXPECT_EQ(m->mGameState, EGameState::Playing);
}

TEST_F(BattleWithDialogsTest, SlotMachineLevelWaitsForTheRoll)
{
    GameMainManager* m = StartBattle(25, 45);
    EXPECT_EQ(m->mGameMode, EGameMode::LaBa);
    ASSERT_NE(Dialogs(), nullptr);
    EXPECT_EQ(Dialogs()->mCalls, std::vector<std::string>{"Roll:1"});
    EXPECT_EQ(m->mGameState, EGameState::Waiting);
    // The script must not start together with the scene, or its clock would run while the player
    // is still rolling.
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::NotStarted);
    // StartGame moves both the game state and the script runner. Checking the two separately
    // catches one being left behind.
    m->StartGame(); // the accepted roll
    EXPECT_EQ(m->mGameState, EGameState::Playing);
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::Running);
}

TEST_F(BattleTest, EnemyRowsSpawnTheirCountAtTheirHeight)
{
    GameMainManager* m = StartBattle(907, 3);
    // arg3 0 and a missing arg3 each make one; an unknown id makes none and leaves nothing pending.
    EXPECT_EQ(Listed().size(), 2u);
    // The list alone would not show an enemy counted but never made. Here the field count has to
    // agree with it, so the unknown id added nothing to either.
    EXPECT_EQ(m->GetFieldEnemyCount(), 2);
    for (EnemyLogic* e : Listed()) {
        float x = e->getOwner()->getPositionX();
        EXPECT_GE(x, YmAutoScale::mAutoWidth - 10.f);
        EXPECT_LE(x, YmAutoScale::mAutoWidth + 50.f);
    }
}

TEST_F(BattleTest, ThreeRowScriptHoldsAndPlacesTheLastEnemy)
{
    GameMainManager* m = StartBattle(906);
    // 2.1 s is just past the first row, whose three enemies are listed by then.
    StepSeconds(2.1f);
    ASSERT_EQ(Listed().size(), 3u);
    for (EnemyLogic* e : Listed())
        EXPECT_EQ(e->mEnemyData->mID(), 7);
    // 3.6 s have now been stepped, enough to reach 3.5 if nothing held the script. It must have
    // stopped at the pause instead, with the last row still queued.
    StepSeconds(1.5f);
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::WaitEnemies);
    float held = m->mScriptRunner->mElapsed;
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(m->mScriptRunner->mElapsed, held);
    EXPECT_EQ(m->mScriptRunner->mCommands.size(), 1u);

    EXPECT_EQ(KillAll(), 3);
    Step(1); // swept: the script resumes
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::Running);
    // Waits on the queue instead of a fixed time, because the clock resumes from wherever the hold
    // stopped it.
    while (!m->mScriptRunner->mCommands.empty())
        Step(1);
    // The new enemy counts as soon as its row has run but appears in the list a frame later, hence
    // the extra step before the list is read.
    ASSERT_EQ(m->GetFieldEnemyCount(), 1);
    EXPECT_GE(m->mScriptRunner->mElapsed, 3.5f);
    Step(1);
    ASSERT_EQ(Listed().size(), 1u);
    Vec2 at = Listed()[0]->getOwner()->getPosition();
    Vec2 want = YmEngine::getWinPoint(1.f, 0.5f) + Vec2(80.f, 100.f);
    EXPECT_NEAR(at.x, want.x, 10.f);
    EXPECT_NEAR(at.y, want.y, 10.f);
    // The total leaves out the pause's own delay, so it stays at 2.5 although the clock has passed
    // 3.5.
    EXPECT_FLOAT_EQ(m->mScriptRunner->mTotalTime, 2.5f);
}

// Gives each test three enemies whose positions and hit points it sets itself. The tests index
// them as e[0] to e[2] in registration order.
class EnemiesAt : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        m = StartBattle(901, 3);
        ASSERT_EQ(Listed().size(), 3u);
        // A copy taken once, so the indices keep their meaning even after the manager drops a dead
        // enemy from its own list.
        e = Listed();
    }
    // Writes hit points directly, without going through an attack, so nothing is marked dead or
    // counted as a kill. Both vectors need an entry for each enemy, since they are indexed without
    // a check.
    void Place(const std::vector<Vec2>& at, const std::vector<int>& hp)
    {
        for (size_t i = 0; i < e.size(); ++i) {
            e[i]->getOwner()->setPosition(at[i]);
            e[i]->mHP = hp[i];
        }
    }
    GameMainManager* m = nullptr;
    std::vector<EnemyLogic*> e;
};

TEST_F(EnemiesAt, AreaBlastSharesOnePool)
{
    const Vec2 centre(500.f, 300.f);
    const std::vector<Vec2> at{{500.f, 300.f}, {600.f, 300.f}, {650.f, 300.f}}; // 0, 100, 150 away
    // The hits fit 100 * (1 - (d / 200)^2) rounded down: 75 at distance 100 and 43 at 150. In the
    // first row enemy 0 can lose just 30, leaving 70 in the pool. Enemy 1 takes that 70 instead of
    // 75, and enemy 2 gets nothing. In the last row 10 + 10 leaves 80, so the full 43 lands.
    struct {
        std::vector<int> hp, left;
    } cases[] = {
        // Hits 100, 75, 43 from the full 100; the pool of 100 limits what they take.
        {{30, 200, 200}, {0, 130, 200}},
        {{1000, 1000, 1000}, {900, 1000, 1000}},
        {{10, 10, 1000}, {0, 0, 957}},
    };
    for (const auto& c : cases) {
        Place(at, c.hp);
        m->HurtEnemy_1(e, 100, centre, 200.f);
        for (size_t i = 0; i < e.size(); ++i)
            EXPECT_EQ(e[i]->mHP, c.left[i]) << "enemy " << i << " of " << c.hp[0];
        // No frame is stepped between the cases, so clearing the flag here comes before any sweep
        // could remove an enemy.
        for (EnemyLogic* x : e)
            x->mIsDead = false; // keep the three for the next case
    }
    // No radius, no blast (and no division by zero); outside the radius nothing is healed.
    Place(at, {50, 50, 50});
    m->HurtEnemy_1(e, 100, centre, 0.f);
    // The nearest enemy is about 583 away from this centre, far beyond the radius of 10. A falloff
    // that is not cut off at the radius would turn negative there and add hit points.
    m->HurtEnemy_1(e, 100, Vec2(0.f, 0.f), 10.f);
    for (EnemyLogic* x : e)
        EXPECT_EQ(x->mHP, 50);
    // This variant has no shared pool: three enemies lose 20 each, 60 in total from an amount of
    // 20.
    m->HurtEnemy_2(e, 20);
    for (EnemyLogic* x : e)
        EXPECT_EQ(x->mHP, 30);
}

TEST_F(EnemiesAt, EqualDistancesKeepRegistrationOrder)
{
    const Vec2 p(500.f, 300.f);
    Place({{400.f, 300.f}, {600.f, 300.f}, {500.f, 150.f}}, {50, 50, 50}); // 100, 100, 150 away
    // e[0] and e[1] are both 100 away, and the one registered first wins the tie.
    EXPECT_EQ(m->GetNearestEnemy(p), e[0]);
    EXPECT_EQ(m->GetRangeEnemys(p, 160.f, true), (std::vector<EnemyLogic*>{e[0], e[1], e[2]}));
    // The third enemy is exactly 150 away and is left out, so the range limit is exclusive.
    EXPECT_EQ(m->GetRangeEnemys(p, 150.f, false), (std::vector<EnemyLogic*>{e[0], e[1]}))
        << "below the range";

    Place({{650.f, 300.f}, {400.f, 300.f}, {520.f, 300.f}}, {50, 50, 50}); // 150, 100, 20 away
    EXPECT_EQ(m->GetNearestEnemy(p), e[2]);
    // The last argument chooses the order: false keeps registration order, true sorts the nearest
    // first.
    EXPECT_EQ(m->GetRangeEnemys(p, 200.f, false), (std::vector<EnemyLogic*>{e[0], e[1], e[2]}));
    EXPECT_EQ(m->GetRangeEnemys(p, 200.f, true), (std::vector<EnemyLogic*>{e[2], e[1], e[0]}));

    EXPECT_EQ(m->FirstCollideEnemy(e[1]->getOwner()->getPosition()), e[1]);
    EXPECT_EQ(m->GetCollideEnemys(e[2]->getOwner()->getPosition()), std::vector<EnemyLogic*>{e[2]});
    EXPECT_EQ(m->FirstCollideEnemy(Vec2(-500.f, -500.f)), nullptr);
    EXPECT_EQ(m->GetNearestEnemy(Vec2(-1e30f, 0.f)), nullptr) << "farther than 2^31 is never nearest";
}

TEST_F(EnemiesAt, DeadEnemiesAreSweptAtTheNextFrame)
{
    // Far more damage than an enemy has hit points, yet still within a 32-bit int.
    e[1]->Attacked(1 << 30);
    EXPECT_TRUE(m->mEnemyDirty);
    EXPECT_EQ(Listed().size(), 3u) << "the list changes only at the next frame";
    Step(1);
    // The sweep keeps the survivors in their old order, which the tie rules of the nearest and
    // range queries depend on.
    EXPECT_EQ(Listed(), (std::vector<EnemyLogic*>{e[0], e[2]}));
    // The sweep also passes the new count to the script runner. A script holding for a clear field
    // relies on that report.
    EXPECT_EQ(m->mScriptRunner->mEnemyCount, 2);
    EXPECT_EQ(LevelDataCenter::getInstance()->mKillCount, 1);
}

TEST_F(BattleTest, OneTreasureChestAtATime)
{
    GameMainManager* m = StartBattle(908);
    // The second call comes before any frame has run, so the limit has to hold even while the
    // first chest may not be listed yet.
    m->CreateRandomChest();
    m->CreateRandomChest();
    Step(2);
    int chests = 0;
    for (EnemyLogic* e : Listed())
        chests += e->mEnemyData->mID() == 8888;
    EXPECT_EQ(chests, 1);
    m->CreateRandomChest();
    // No step is needed: an enemy counts from its creation, so a second chest would already show
    // up here as 2.
    EXPECT_EQ(m->GetFieldEnemyCount(), 1);
}

TEST_F(BattleTest, SlowTimeRunsTheBattleAtFourTenthsForItsSeconds)
{
    GameMainManager* m = StartBattle(908);
    LevelScriptRunner* script = m->mScriptRunner.get();
    // NAN is in the list because every ordered comparison with it is false, so a plain "<= 0"
    // check would let it through.
    for (float none : {0.f, -3.f, NAN}) {
        m->SetSlowTime(none); // would never count back
        EXPECT_FLOAT_EQ(m->mTimeScale, 1.f);
        EXPECT_FLOAT_EQ(m->mSlowTimeLeft, 0.f);
    }
    m->SetSlowTime(5.f);
    EXPECT_FLOAT_EQ(m->mTimeScale, GameMainManager::kSlowTimeScale);
    ASSERT_NE(m->mFreezeScreen, nullptr);
    EXPECT_EQ(m->mFreezeScreen->getOpacity(), 255);
    float start = script->mElapsed;
    // One second of frames moves the script clock by just 0.4 s, which shows the scale reaches the
    // runner and not merely the manager's field.
    StepSeconds(1.f);
    EXPECT_NEAR(script->mElapsed - start, 0.4f, 0.01f);
    // Together with the second above this stops two frames short of 5 s. The next step of three
    // frames ends one frame past it, so the two checks bracket the end.
    StepSeconds(4.f - 2.f / 45.f);
    EXPECT_FLOAT_EQ(m->mTimeScale, GameMainManager::kSlowTimeScale) << "still slow just before 5 s";
    StepSeconds(3.f / 45.f);
    EXPECT_FLOAT_EQ(m->mTimeScale, 1.f);
    EXPECT_EQ(m->mFreezeScreen->getOpacity(), 0);
    // 5 * 0.4 = 2. The tolerance leaves room for the frame or so already run at full speed, about
    // 0.022 s each.
    EXPECT_NEAR(script->mElapsed - start, 2.f, 0.05f) << "5 s at 0.4";
    start = script->mElapsed;
    StepSeconds(1.f);
    EXPECT_NEAR(script->mElapsed - start, 1.f, 0.01f);
}

TEST_F(BattleTest, EnemyIsCountedFromItsCreation)
{
    // "Enemy" then a zero-delay "Pause": the pause must hold for the enemy made in the same frame.
    GameMainManager* m = StartBattle(902, 1);
    while (m->mScriptRunner->GetStatus() == LevelScriptRunner::NotStarted)
        Step(1);
    Step(1);
    // Had the enemy been counted a frame later, the pause would have seen an empty field and let
    // the script go straight on.
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::WaitEnemies);
    EXPECT_EQ(m->GetFieldEnemyCount(), 1);
    StepSeconds(1.f);
    EXPECT_EQ(m->GetFieldEnemyCount(), 1);
    KillAll();
    // Several frames are allowed for the sweep, the release of the hold, the second row and the
    // listing of its enemy.
    Step(3);
    ASSERT_EQ(Listed().size(), 1u) << "the second row ran once the first enemy was gone";
    EXPECT_FALSE(Listed()[0]->mIsDead);
}

TEST_F(BattleTest, LastWaveAppearingAsThePreviousDiesIsNotAWin)
{
    GameMainManager* m = StartBattle(903, 3);
    LevelScriptRunner* script = m->mScriptRunner.get();
    ASSERT_EQ(Listed().size(), 1u);
    // Step to the frame before the last row runs, then kill the only enemy.
    while (!(script->mElapsed >= script->mNextTime))
        Step(1);
    // One command left confirms that the kill falls in the very frame the last row is due.
    ASSERT_EQ(script->mCommands.size(), 1u);
    KillAll();
    Step(1); // the last row runs, the script finishes, the dead enemy is swept
    EXPECT_EQ(script->GetStatus(), LevelScriptRunner::Finished);
    EXPECT_EQ(m->mGameState, EGameState::Playing) << "won while the last enemy was on its way";
    // The new enemy is counted before it is listed. The win decision has to rest on such a count,
    // since the list can be empty at this moment.
    EXPECT_EQ(m->GetFieldEnemyCount(), 1);
    Step(2);
    ASSERT_EQ(Listed().size(), 1u);
    KillAll();
    Step(2);
    EXPECT_EQ(m->mGameState, EGameState::Won);
    EXPECT_STREQ(LevelDataCenter::getInstance()->GetBattleResultName(), "won");
}

TEST_F(BattleTest, ScriptEndingOnAnEmptyFieldIsWon)
{
    GameMainManager* m = StartBattle(904, 3);
    KillAll();
    StepSeconds(1.f);
    EXPECT_EQ(m->GetFieldEnemyCount(), 0);
    // An empty field is not enough to win while the script still has a row to run.
    EXPECT_EQ(m->mGameState, EGameState::Playing);
    StepSeconds(1.2f); // the last row runs at 2 s on an empty field
    // No enemy dies in this stretch, so the win has to be noticed when the script ends and not
    // just when a kill is swept.
    EXPECT_EQ(m->mGameState, EGameState::Won);
}

TEST_F(BattleTest, OfferRowsWithoutADialogDoNotPause)
{
    // Package id 0 (the row's default) and, with nothing connected, every id: no dialog, no pause.
    GameMainManager* m = StartBattle(910, 3);
    EXPECT_NE(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused);
    EXPECT_EQ(Listed().size(), 1u);

    kftest::TestOffers offers;
    // Dialogs exist for package 12 alone, so the row with id 0 still finds none and the enemy
    // appears as before.
    offers.mHave = {12};
    DialogSeam::set(&offers);
    m = StartBattle(910, 3);
    EXPECT_TRUE(offers.mShown.empty());
    EXPECT_EQ(Listed().size(), 1u);

    m = StartBattle(911, 3);
    EXPECT_EQ(offers.mShown, std::vector<int>{12});
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused);
    StepSeconds(2.f);
    EXPECT_TRUE(Listed().empty()) << "the battle waits for the offer";
    // Closing the dialog is what resumes the script. The 1.2 s that follow let the delayed enemy
    // row run.
    offers.Close();
    StepSeconds(1.2f);
    EXPECT_EQ(Listed().size(), 1u);

    // A package the profile owns is not offered again.
    GameDataCenter::getInstance()->addWeaponLevel(105, 1); // what package 12 holds
    // Makes sure the weapon really counts as owning the package. Without this check the missing
    // offer below could have some other cause.
    ASSERT_TRUE(GameDataCenter::getInstance()->hasBuyPkg(12));
    offers.mShown.clear();
    m = StartBattle(911, 3);
    EXPECT_TRUE(offers.mShown.empty());
    EXPECT_NE(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused);
}

// One call to PopPackageWithFree: which packages have a dialog, which one is asked for, what the
// call returns and how many dialogs must be closed one after another.
struct FreeOfferCase {
    const char* name;
    std::set<int> have;
    int package;
    bool offered;
    size_t offers; ///< shown before the battle resumes
};

class FreeOffer : public BattleTest, public ::testing::WithParamInterface<FreeOfferCase> {};

TEST_P(FreeOffer, LeavesNothingBehind)
{
    const FreeOfferCase& c = GetParam();
    kftest::TestOffers offers;
    offers.mHave = c.have;
    DialogSeam::set(&offers);
    GameMainManager* m = StartBattle(908);
    EXPECT_EQ(m->PopPackageWithFree(c.package), c.offered);
    // Exactly one dialog may be open at a time and the battle must be paused for each. With two
    // offers, closing the first therefore has to open the second without letting the script run in
    // between.
    for (size_t i = 0; i < c.offers; ++i) {
        ASSERT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused) << "offer " << i;
        ASSERT_EQ(offers.mOpen.size(), 1u);
        offers.Close();
    }
    EXPECT_EQ(offers.mShown.size(), c.offers);
    EXPECT_TRUE(offers.mOpen.empty());
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::Running);
    // A leftover entry would mean a pause without its matching resume.
    EXPECT_TRUE(m->mScriptRunner->mStatusStack.empty());
    float clock = m->mScriptRunner->mElapsed;
    Step(2);
    EXPECT_GT(m->mScriptRunner->mElapsed, clock) << "the battle runs again";
}

// Packages 27 to 30 are all made available for the free offer, so the outcome does not depend on
// which one is picked: one dialog is expected, not four. In "Both" that one is added to the dialog
// for package 12, giving two.
INSTANTIATE_TEST_SUITE_P(Offers, FreeOffer,
                         ::testing::Values(FreeOfferCase{"NeitherHasADialog", {}, 24, false, 0},
                                           FreeOfferCase{"OnlyTheFreeOne", {27, 28, 29, 30}, 24, true, 1},
                                           FreeOfferCase{"OnlyTheGivenOne", {12}, 12, true, 1},
                                           FreeOfferCase{"Both", {12, 27, 28, 29, 30}, 12, true, 2}),
                         [](const ::testing::TestParamInfo<FreeOfferCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(BattleTest, ShopPausesUntilItCloses)
{
    kftest::TestOffers offers;
    DialogSeam::set(&offers);
    GameMainManager* m = StartBattle(908);
    m->ShowShop(2);
    // The test double records a shop as the negated argument, so 2 becomes -2 and cannot be
    // mistaken for a package id.
    EXPECT_EQ(offers.mShown, std::vector<int>{-2});
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::ForcePaused);
    offers.Close();
    // No frame is stepped after Close, so the resume has to happen within the closing itself.
    EXPECT_EQ(m->mScriptRunner->GetStatus(), LevelScriptRunner::Running);
}

} // namespace
