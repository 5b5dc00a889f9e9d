// Enemies inside a running battle: damage and death, ramming and escaping,
// the motions under slow time, the laser, cloaking, the chest, the carrier's
// brood, bursts, bosses worn down, and records that name nothing usable.
// The level has no script, so the field holds only what a test puts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/EnemyLogic_11.h"
#include "battle/EnemyLogic_15.h"
#include "battle/EnemyLogic_23.h"
#include "battle/EnemyLogic_8888.h"
#include "battle/EnemyMotion_1.h"
#include "battle/GameMainManager.h"
#include "battle/GameObjectPool.h"
#include "battle/LevelCommand.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PlayerLogic.h"
#include "data/TableManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "framework/DialogSeam.h"
#include "framework/YmEngine.h"
#include "game/BattleView.h"
#include "game/RegAllComponents.h"
#include "game/StartupSteps.h"
#include "support/Harness.h"

using engine::Node;
using engine::Vec2;
using Cells = std::map<std::string, std::string>;

namespace {

// Runs enemies inside a real battle and checks exact figures for ship damage, kills, coins and the
// enemy list. The fixture starts a battle on the quiet level; tests can write enemy records into
// the shared tables, Spawn makes an enemy from a record and runs its first frame, and the harness
// then advances the battle in frames of this length. Results are read as differences, ship health
// against kShipHP and kills or coins against a count taken earlier. A record must be in the tables
// before its enemy is made, and TearDown takes the added ones out again.
constexpr float kDt = kftest::Harness::kFrame;
// ShipLoss subtracts from this, so a loss is exact only after the ship's mHP has been set back to
// it. The hardest hit in these tests costs 100, which is nothing beside it.
constexpr int kShipHP = 1000000;

// Rounds up, so at least the given time passes and sometimes a fraction of a frame more. Checks
// around a deadline therefore keep a margin, such as 2.9 s for something due at 3 s.
int Frames(float seconds)
{
    return static_cast<int>(std::ceil(seconds / kDt));
}

// A behaviour is attached to its node under its class name, so the names are tried in turn. A
// behaviour class missing from this list makes Spawn return null even though the enemy exists. A
// null node gives null.
EnemyLogic* LogicOf(Node* node)
{
    static const char* const kNames[] = {"EnemyLogic_1",  "EnemyLogic_1001", "EnemyLogic_3",  "EnemyLogic_5",
                                         "EnemyLogic_10", "EnemyLogic_11",   "EnemyLogic_15", "EnemyLogic_19",
                                         "EnemyLogic_23", "EnemyLogic_8888"};
    for (const char* name : kNames)
        if (auto* logic = node ? dynamic_cast<EnemyLogic*>(node->getComponent(name)) : nullptr) return logic;
    return nullptr;
}

class EnemyBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegAllComponents(); // the HUD's components: enemies get their health bars
        StartupSteps::ConnectSubsystems();
        // Loads the tables before any test adds rows to them; AddEnemy dereferences both table
        // pointers.
        StartupSteps::CheckAllTables();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The fixture folder goes in front of the existing search paths, so its files are found
        // first and everything else still comes from the usual folders.
        std::vector<std::string> paths{kftest::Harness::FixtureDir("battle_quiet")};
        for (const std::string& p : files->getSearchPaths())
            paths.push_back(p);
        files->setSearchPaths(paths);
        // The level number has to be set before the battle component is loaded below, because the
        // battle starts with the level chosen at that time.
        LevelDataCenter::getInstance()->SetGameLevel(999); // a quiet script: nothing spawns
        YmEngine::getInstance()->loadComponentLevel(GameMainManager::create(), "GameMainManager");
        h.Step(2);
        m = GameMainManager::getInstance();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->mGameState, EGameState::Playing);
        ASSERT_NE(m->mPlayer, nullptr);
        m->mPlayer->mHP = kShipHP; // far from the low-health offer and from dying
    }
    void TearDown() override
    {
        // The tables are static and outlive the test, so each added row is erased here or it would
        // show up in later tests. An id added twice is erased twice, which does no harm on a map.
        for (int id : mAdded) {
            TableManager::mBattleEnemy->erase(id);
            TableManager::mResEnemy->erase(id);
        }
        GameObjectPool::getInstance()->ClearPool();
    }

    /// A test record: a still, listed 100-health rammer with the scarab's art unless cells say otherwise.
    void AddEnemy(int id, const Cells& cells, const Cells& art = {})
    {
        // These defaults are overridden cell by cell, so a test names only what matters to it. For
        // example {{"mHP", "0"}} keeps the scarab's art, the attack of 10 and the missing motion
        // but removes the health.
        Cells row{{"mLogic", "1"},         {"mMotion", "0"}, {"mHP", "100"},        {"mAttack", "10"},
                  {"mManage", "0"},        {"mBullet", "0"}, {"mMoveSpeed", "100"}, {"mMoveTime", "0"},
                  {"mAttackSpeed", "100"}, {"mArg_1", "0"},  {"mArg_2", "0"},       {"mDropCount", "0"}};
        for (auto& [k, v] : cells)
            row[k] = v;
        Cells look{{"mAnimation", "Enemy_Scarab"}, {"mScale", "1"},        {"mBox", "{{-40,-40},{80,80}}"},
                   {"mPort_1", "{-30,0}"},         {"mPort_2", "{-30,0}"}, {"mBoomID", "1"}};
        for (auto& [k, v] : art)
            look[k] = v;
        // Written after the overrides, so both records carry the id they are stored under whatever
        // the cells say.
        row["mID"] = look["mID"] = std::to_string(id);
        engine::ValueMap rowValues, lookValues;
        for (auto& [k, v] : row)
            rowValues[k] = engine::Value(v);
        for (auto& [k, v] : look)
            lookValues[k] = engine::Value(v);
        (*TableManager::mBattleEnemy)[id] = std::make_unique<TEnemy>(std::move(rowValues));
        // The art key "-" is a marker, not a column: it leaves the enemy without an art record.
        if (!art.count("-"))
            (*TableManager::mResEnemy)[id] = std::make_unique<TResEnemy>(std::move(lookValues));
        mAdded.push_back(id);
    }

    /// Enemy id placed at `at` and started (one frame); null when none was made.
    template <class T = EnemyLogic> T* Spawn(int id, const Vec2& at)
    {
        // The position is set before the step, so the behaviour already stands at `at` when its
        // first frame runs. Null also comes back when the behaviour is not a T.
        Node* node = m->CreateEnemy(id);
        if (!node) return nullptr;
        node->setPosition(at);
        h.Step();
        return dynamic_cast<T*>(LogicOf(node));
    }

    // Compares with kShipHP, not with the health at the last call, so losses add up until a test
    // sets mHP again.
    int ShipLoss() const { return kShipHP - BattleView::Current().shipHp(); }
    int Kills() const { return BattleView::Kills(); }
    bool Listed(EnemyLogic* e) const
    {
        return std::find(m->mEnemyList.begin(), m->mEnemyList.end(), e) != m->mEnemyList.end();
    }
    /// Pooled nodes of key that are on the field now.
    static int OnField(const std::string& key)
    {
        // The pool also keeps nodes that are not in use; only those with a parent are in the
        // scene, and these are the ones counted.
        int n = 0;
        for (Node* node : GameObjectPool::getInstance()->GetObjects(key))
            n += node->getParent() != nullptr;
        return n;
    }
    // Keeps the order of the battle's list. Tests that compare with a fixed sequence rely on that
    // order, or sort first.
    std::vector<int> ListedIDs() const
    {
        std::vector<int> ids;
        for (EnemyLogic* e : m->mEnemyList)
            ids.push_back(e->mEnemyData->mID());
        return ids;
    }

    kftest::Harness h;
    GameMainManager* m = nullptr;
    std::vector<int> mAdded;
};

// Follows one enemy of 100 health: a hit of 30 leaves 70, a hit of -50 changes nothing, and a hit
// of 1000 absorbs only the 70 left. The kill marks the list dirty, counts once and drops the
// record's four coins. Later hits and AutoDie must not repeat any of that.
TEST_F(EnemyBattleTest, DamageIsCappedAtTheHealthLeftAndAKillHappensOnce)
{
    AddEnemy(9101, {{"mLogic", "5"}, {"mDropCount", "4"}});
    EnemyLogic* e = Spawn(9101, {600, 300});
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(Listed(e));
    EXPECT_EQ(e->mHP, 100);
    EXPECT_EQ(e->mHPBar != nullptr, m->mUIManager != nullptr);
    const int kills = Kills();

    // Starts at -1, a value no hit reports, so the check proves that Attacked writes the result.
    int absorbed = -1;
    e->Attacked(30, absorbed);
    EXPECT_EQ(absorbed, 30);
    EXPECT_EQ(e->mHP, 70);
    EXPECT_FLOAT_EQ(e->mHitFlash, 0.5f);
    ASSERT_NE(e->mArmature, nullptr);
    EXPECT_EQ(e->mArmature->getColor().g, 0);
    e->Attacked(-50, absorbed); // never heals
    EXPECT_EQ(absorbed, 0);
    EXPECT_EQ(e->mHP, 70);

    e->Attacked(1000, absorbed);
    EXPECT_EQ(absorbed, 70);
    EXPECT_TRUE(e->mIsDead);
    EXPECT_TRUE(m->mEnemyDirty);
    EXPECT_EQ(Kills(), kills + 1);
    EXPECT_EQ(OnField("FlyGold"), 4);
    std::vector<std::string> labels;
    // Pooled labels may hold text from earlier use, so only those in the scene are read.
    for (Node* node : GameObjectPool::getInstance()->GetObjects("PopLabel"))
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getParent())
            labels.push_back(label->getString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "-70"), labels.end()) << "the health it had left";
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "-1000"), labels.end());

    e->Attacked(5, absorbed); // dead: nothing more
    EXPECT_EQ(absorbed, 0);
    e->AutoDie();
    EXPECT_EQ(Kills(), kills + 1);
    EXPECT_EQ(OnField("FlyGold"), 4);

    // Death only sets mEnemyDirty; the list keeps the dead enemy until the next frame, so code
    // that walks the list must expect dead entries in it.
    h.Step(); // swept at the start of the next frame
    EXPECT_FALSE(Listed(e));
}

// A rammer standing at its goal hits the ship on its next frame, unless it was killed before that frame.
TEST_F(EnemyBattleTest, AnEnemyKilledEarlierInAFrameNeverActsAgain)
{
    AddEnemy(9102, {{"mLogic", "1"}, {"mMotion", "1"}, {"mAttack", "25"}});
    for (bool killedFirst : {false, true}) {
        SCOPED_TRACE(killedFirst);
        m->mPlayer->mHP = kShipHP;
        const int kills = Kills();
        EnemyLogic* e = Spawn(9102, {1100, 300});
        ASSERT_NE(e, nullptr);
        // Puts the rammer on its goal, so the next update counts as an arrival without flying
        // there.
        e->getOwner()->setPosition(e->mAttackPoint);
        if (killedFirst) e->Attacked(1000);
        // Two updates in a row show that a ram happens once: the loss stays 25, not 50. In the
        // killed round neither update may touch the ship, and the kill count rises by one in both
        // rounds.
        e->update(kDt); // its own frame, later in the same frame as the kill
        e->update(kDt);
        EXPECT_EQ(ShipLoss(), killedFirst ? 0 : 25);
        EXPECT_EQ(Kills(), kills + 1);
        h.Step(3);
        EXPECT_FALSE(Listed(e));
        EXPECT_EQ(ShipLoss(), killedFirst ? 0 : 25);
    }
}

// No list holds an enemy shot (1) or an unlisted rammer (2): each leaves the field itself, once.
TEST_F(EnemyBattleTest, UnlistedEnemiesLeaveTheFieldWhenTheyArrive)
{
    for (int manage : {1, 2}) {
        SCOPED_TRACE(manage);
        const int id = 9110 + manage;
        AddEnemy(id, {{"mManage", std::to_string(manage)}, {"mMotion", "1"}, {"mAttack", "7"}, {"mHP", "0"}});
        m->mPlayer->mHP = kShipHP;
        const int kills = Kills();
        EnemyLogic* e = Spawn(id, {600, 300});
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(Listed(e));
        // Kept because the checks after the flight are about the node: having no parent means it
        // has left the field.
        Node* node = e->getOwner();
        // One second in, the enemy is past x 600, where a listed rammer would carry the warning.
        // The nine seconds that follow leave time to reach the ship.
        h.Step(Frames(1.f));
        EXPECT_EQ(node->getChildByName("FX_Warning"), nullptr) << "only listed rammers warn";
        h.Step(Frames(9.f));
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(ShipLoss(), 7);
        EXPECT_EQ(Kills(), kills + 1);
    }
}

// A rammer whose record names no motion stays where it was put and never reaches the ship.
TEST_F(EnemyBattleTest, ARammerWithoutAMotionStaysUntilKilled)
{
    for (int motion : {0, 4, -1}) {
        SCOPED_TRACE(motion);
        // The shift by one keeps the ids together: motions 0, 4 and -1 give 9121, 9125 and 9120.
        const int id = 9120 + (motion + 1);
        AddEnemy(id, {{"mMotion", std::to_string(motion)}});
        EnemyLogic* e = Spawn(id, {500, 300});
        ASSERT_NE(e, nullptr);
        h.Step(Frames(5.f));
        EXPECT_FALSE(e->mIsDead);
        EXPECT_EQ(e->getOwner()->getPosition(), Vec2(500, 300));
        EXPECT_EQ(ShipLoss(), 0);
        EXPECT_NE(e->getOwner()->getChildByName("FX_Warning"), nullptr) << "a listed rammer past x 600 warns";
        e->Attacked(1000);
        EXPECT_TRUE(e->mIsDead);
    }
}

// The charge accelerates: after n frames its factor is 1 + 2 n dt s and it has covered
// speed s (n dt + s dt^2 n (n + 1)) (s the battle's time scale); a hit halves its speed.
TEST_F(EnemyBattleTest, TheChargeAcceleratesWithBattleTime)
{
    AddEnemy(9130, {{"mMotion", "1"}, {"mMoveSpeed", "100"}});
    for (float scale : {1.f, 0.4f}) {
        SCOPED_TRACE(scale);
        // 100 s of slow time outlasts the round, so all 45 frames run at a scale of 0.4.
        if (scale != 1.f) m->SetSlowTime(100.f);
        // Spawn is not used, because its extra step would add a frame to n.
        Node* node = m->CreateEnemy(9130);
        ASSERT_NE(node, nullptr);
        node->setPosition(2000, 300);
        const int n = 45;
        h.Step(n);
        EnemyLogic* e = LogicOf(node);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->mSpeedFactor, 1.f + 2.f * n * kDt * scale, 1e-3f);
        // This is the sum over the frames of speed * s * dt * factor, with the factor raised
        // before the move. For n = 1 it gives speed * s * dt * (1 + 2 dt s), so raising the factor
        // after the move would fall short.
        const float covered = 100.f * scale * (n * kDt + scale * kDt * kDt * n * (n + 1));
        EXPECT_NEAR(2000.f - node->getPositionX(), covered, 0.5f);
        EXPECT_EQ(node->getChildByName("FreezeFX") != nullptr, scale != 1.f) << "frost look in slow time";
        const float before = e->GetMoveScale();
        e->Attacked(1);
        EXPECT_NEAR(e->GetMoveScale(), before * 0.5f, 1e-4f);
        e->Attacked(1000);
    }
}

// Two clocks run side by side: slow time lasts 2 s and the freeze 1 s, both in real time. Just
// after 0.9 s the freeze still holds, after about 1.1 s it is gone, and after about 2.1 s the
// frost look has gone too. Counted at the scale of 0.4, the freeze would last 2.5 s and still be
// there at the second check.
TEST_F(EnemyBattleTest, SlowTimeShowsTheFrostLookWhileBuffsCountRealTime)
{
    AddEnemy(9131, {{"mLogic", "5"}});
    EnemyLogic* e = Spawn(9131, {600, 300});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getOwner()->getChildByName("FreezeFX"), nullptr);
    m->SetSlowTime(2.f);
    m->FreezeEnemy(e, 1.f);
    h.Step();
    EXPECT_NE(e->getOwner()->getChildByName("FreezeFX"), nullptr);
    h.Step(Frames(0.9f));
    EXPECT_TRUE(e->ContainsBuff(EBuffType::Freeze));
    h.Step(Frames(0.2f));
    EXPECT_FALSE(e->ContainsBuff(EBuffType::Freeze)) << "1 real second, not 1 / 0.4";
    EXPECT_TRUE(e->mBuffs.empty());
    h.Step(Frames(1.f));
    EXPECT_EQ(e->getOwner()->getChildByName("FreezeFX"), nullptr);
}

// Each beam is a whole number of ticks of attack / ticks; a tick of no length fires no beam at all.
TEST_F(EnemyBattleTest, TheLaserHurtsInTwentyTicksPerBeam)
{
    // An attack of 100 spread over 20 ticks is 5 a tick. The charge takes 3 s and the beam 20 *
    // 0.1 = 2 s, so it runs from about 3 s to 5 s and is over when the last checks look at 5.4 s.
    AddEnemy(9140, {{"mLogic", "11"}, {"mAttack", "100"}, {"mArg_1", "3"}, {"mAttackSpeed", "1000"}});
    struct Case {
        float tick;
        int loss;
    };
    for (const Case& c : {Case{0.1f, 100}, Case{0.f, 0}, Case{-1.f, 0}}) {
        SCOPED_TRACE(c.tick);
        m->mPlayer->mHP = kShipHP;
        Node* node = m->CreateEnemy(9140);
        ASSERT_NE(node, nullptr);
        node->setPosition(700, 300);
        auto* e = dynamic_cast<EnemyLogic_11*>(LogicOf(node));
        ASSERT_NE(e, nullptr);
        // The tick is set between making the enemy and its first frame, because the damage per
        // tick is worked out from it. Spawn would already have run that frame.
        e->mLaserTick = c.tick; // before it starts
        h.Step(Frames(2.9f));
        EXPECT_EQ(ShipLoss(), 0) << "still charging";
        // The expected share is 100 / 20 = 5 for the working beam and 0 for a tick of zero or
        // less.
        EXPECT_EQ(e->mLaserDamage, c.loss / 20);
        h.Step(Frames(2.5f));
        EXPECT_EQ(ShipLoss(), c.loss);
        EXPECT_FALSE(e->mLaserOn);
        EXPECT_EQ(node->getChildByName("LaserFX") != nullptr, c.loss > 0);
        e->Attacked(100000);
        h.Step();
    }
}

// The phantom is visible for 5 s, hidden for 5 s, then visible again. While hidden it refuses
// hits, and as it is the only enemy on the field, the search for the nearest one finds nothing.
TEST_F(EnemyBattleTest, APhantomCanBeHitOnlyWhileVisible)
{
    AddEnemy(9150, {{"mLogic", "15"}});
    auto* e = Spawn<EnemyLogic_15>(9150, {600, 300});
    ASSERT_NE(e, nullptr);
    const Vec2 at(600, 300);
    struct Sample {
        float atSecond;
        bool visible;
    };
    // Spawn has already run one frame.
    float now = kDt;
    for (Sample s : {Sample{2.f, true}, Sample{4.9f, true}, Sample{5.1f, false}, Sample{9.9f, false},
                     Sample{10.1f, true}}) {
        SCOPED_TRACE(s.atSecond);
        const int frames = Frames(s.atSecond - now);
        h.Step(frames);
        // Adds the time really stepped, not the time asked for, so the rounding in Frames does not
        // build up from sample to sample.
        now += frames * kDt;
        EXPECT_EQ(e->canAttack(), s.visible);
        EXPECT_EQ(m->GetNearestEnemy(at), s.visible ? e : nullptr);
        EXPECT_EQ(e->getOwner()->getOpacity(), s.visible ? 250 : 50);
    }
}

// The chest waits in phase 0 until 13 s have passed, leaves in phase 1 and is dead in phase 2
// within another 3 s. Escaping counts as a kill and takes it off the list, although nobody hit it.
TEST_F(EnemyBattleTest, AnUntouchedChestEscapesAfterThirteenSecondsAsAKill)
{
    auto* chest = Spawn<EnemyLogic_8888>(8888, {600, 300});
    ASSERT_NE(chest, nullptr);
    const int kills = Kills();
    h.Step(Frames(12.9f));
    EXPECT_EQ(chest->mChestPhase, 0);
    h.Step(Frames(0.2f));
    EXPECT_EQ(chest->mChestPhase, 1);
    h.Step(Frames(3.f));
    EXPECT_EQ(chest->mChestPhase, 2);
    EXPECT_TRUE(chest->mIsDead);
    EXPECT_EQ(Kills(), kills + 1);
    EXPECT_FALSE(Listed(chest));
}

// A killed chest pays coins when the offer it draws has no dialog to show.
TEST_F(EnemyBattleTest, AChestWhoseOfferCannotShowPaysCoins)
{
    DialogSeam* connected = DialogSeam::get();
    DialogSeam none; // shows no dialog at all
    DialogSeam::set(&none);
    struct Case {
        int outcome;
        bool coins;
    };
    for (Case c : {Case{1, true}, Case{13, true}, Case{0, false}, Case{9999, false}}) {
        SCOPED_TRACE(c.outcome);
        auto* chest = Spawn<EnemyLogic_8888>(8888, {600, 300});
        ASSERT_NE(chest, nullptr);
        // Counted around GiveReward alone, so coins from killing the chest below do not enter the
        // result.
        const int before = OnField("FlyGold");
        chest->GiveReward(c.outcome);
        const int paid = OnField("FlyGold") - before;
        if (c.coins) {
            EXPECT_GE(paid, 3);
            EXPECT_LE(paid, 10);
        } else {
            EXPECT_EQ(paid, 0);
        }
        EXPECT_EQ(m->mGameState, EGameState::Playing) << "never waits for a dialog that is not there";
        // An offer that could not be shown must not use up the battle's one package.
        EXPECT_FALSE(LevelDataCenter::getInstance()->mChestPkgShown);
        chest->Attacked(100000);
        h.Step(Frames(3.f)); // the coins land
    }
    DialogSeam::set(connected);
}

// With offers that can show, the first package a chest draws is offered; later ones pay coins.
TEST_F(EnemyBattleTest, OnlyTheFirstChestPackageOfABattleIsOffered)
{
    struct Dialogs : DialogSeam {
        std::vector<int> shown;
        bool HasPkgDialog(int id) override { return id >= 11 && id <= 23; }
        void ShowPkg(int id, Callback onClosed) override
        {
            shown.push_back(id);
            // Closing at once returns the game to Playing inside the call, so the state check
            // below needs no extra frames.
            if (onClosed) onClosed();
        }
    } dialogs;
    DialogSeam* connected = DialogSeam::get();
    DialogSeam::set(&dialogs);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* chest = Spawn<EnemyLogic_8888>(8888, {600, 300});
        ASSERT_NE(chest, nullptr);
        const int before = OnField("FlyGold");
        chest->GiveReward(13);
        // The same list is expected in both rounds: the second chest draws 13 as well but pays at
        // least 3 coins instead of showing it.
        EXPECT_EQ(dialogs.shown, std::vector<int>{13});
        EXPECT_TRUE(LevelDataCenter::getInstance()->mChestPkgShown);
        EXPECT_EQ(OnField("FlyGold") - before >= 3, round == 1);
        EXPECT_EQ(m->mGameState, EGameState::Playing);
        chest->Attacked(100000);
        h.Step();
    }
    DialogSeam::set(connected);
}

// The carrier stays uncounted before and after its death, yet its death still adds one kill. Two
// frames later the list holds only what it released: one enemy with the id in its record's mBullet
// and two of 1001.
TEST_F(EnemyBattleTest, AKilledCarrierReleasesItsBroodAndStaysUncounted)
{
    EnemyLogic* carrier = Spawn(3, {600, 300});
    ASSERT_NE(carrier, nullptr);
    EXPECT_FALSE(carrier->mCounted);
    const int kills = Kills();
    carrier->Attacked(100000);
    EXPECT_FALSE(carrier->mCounted);
    EXPECT_EQ(Kills(), kills + 1);
    h.Step(2);
    std::vector<int> ids = ListedIDs();
    // The order of release does not matter here. The expected list is written in ascending order,
    // which holds as long as record 3's mBullet is not above 1001.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{TableManager::GetEnemy(3)->mBullet(), 1001, 1001}));
}

// A burst of three shots 0.25 s apart; a kill drops the shots still waiting.
TEST_F(EnemyBattleTest, ABurstIsDroppedWhenItsTurretIsKilled)
{
    AddEnemy(9161, {{"mManage", "1"}, {"mHP", "0"}}); // a shot that stays where it is made
    AddEnemy(9160, {{"mLogic", "10"}, {"mBullet", "9161"}, {"mArg_1", "3"}, {"mArg_2", "0.25"}});
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed);
        EnemyLogic* turret = Spawn(9160, {600, 300}); // its first frame attacks
        ASSERT_NE(turret, nullptr);
        // Shots have no motion and stay on the field, so those of the first round are still there
        // in the second and only the difference counts.
        const int before = OnField("Enemy_9161");
        if (killed) turret->Attacked(100000);
        h.Step(Frames(1.f));
        EXPECT_EQ(OnField("Enemy_9161") - before, killed ? 0 : 3);
        turret->Attacked(100000);
    }
}

// Both bosses change at a fifth of their health, with exactly 20 of 100 already enough. The queen
// then calls drone 6, one every 5 seconds; the titan drops its motion 3 for the charge of motion
// 1, rams the ship once for 40 and dies of it.
TEST_F(EnemyBattleTest, WornDownBossesCallDronesOrRam)
{
    AddEnemy(9170, {{"mLogic", "19"}, {"mArg_1", "1"}, {"mAttack", "0"}});
    EnemyLogic* queen = Spawn(9170, {700, 300});
    ASSERT_NE(queen, nullptr);
    h.Step(Frames(2.f));
    EXPECT_EQ(m->mEnemyList.size(), 1u) << "no drones above a fifth of its health";
    queen->Attacked(80);
    h.Step(Frames(1.1f));
    ASSERT_EQ(ListedIDs(), (std::vector<int>{9170, 6}));
    // The new drone comes after the queen in the list, so it is entry 1.
    m->mEnemyList[1]->Attacked(100000); // before it rams the ship
    // 5.6 s after the hit no second drone may be there; 0.6 s later it must be.
    h.Step(Frames(4.5f));
    EXPECT_EQ(ListedIDs(), (std::vector<int>{9170}));
    h.Step(Frames(0.6f));
    ASSERT_EQ(ListedIDs(), (std::vector<int>{9170, 6})) << "one drone every 5 seconds";
    m->mEnemyList[1]->Attacked(100000);
    queen->Attacked(100000);
    h.Step();

    AddEnemy(9171, {{"mLogic", "23"}, {"mMotion", "3"}, {"mAttack", "40"}, {"mMoveSpeed", "300"}});
    auto* titan = Spawn<EnemyLogic_23>(9171, {700, 300});
    ASSERT_NE(titan, nullptr);
    m->mPlayer->mHP = kShipHP;
    // Leaves 21 health, one above the limit, so the next single point starts the ram.
    titan->Attacked(79);
    h.Step();
    EXPECT_FALSE(titan->mRamming);
    titan->Attacked(1);
    h.Step();
    EXPECT_TRUE(titan->mRamming);
    EXPECT_NE(dynamic_cast<EnemyMotion_1*>(titan->mMotionLogic.get()), nullptr);
    h.Step(Frames(10.f));
    EXPECT_TRUE(titan->mIsDead);
    EXPECT_EQ(ShipLoss(), 40);
}

// Records that name nothing usable give fewer enemies or nothing happening, never a crash or NaN.
TEST_F(EnemyBattleTest, RecordsThatNameNothingUsable)
{
    struct Case {
        const char* what;
        Cells cells;
        Cells art;
        bool made;
    };
    const Case cases[] = {
        {"no health (no bar)", {{"mHP", "0"}, {"mMotion", "3"}}, {}, true},
        {"a wave of no speed", {{"mMotion", "2"}, {"mMoveSpeed", "0"}}, {}, true},
        {"a charge of no speed", {{"mMotion", "1"}, {"mMoveSpeed", "0"}}, {}, true},
        {"shoots a missing id", {{"mLogic", "5"}, {"mBullet", "4242"}, {"mAttackSpeed", "0.1"}}, {}, true},
        {"laser without charge", {{"mLogic", "11"}, {"mArg_1", "0"}}, {}, true},
        {"a boss of no health", {{"mLogic", "23"}, {"mHP", "0"}, {"mMotion", "1"}}, {}, true},
        {"borrows a missing id", {{"mLogic", "4242"}}, {}, false},
        {"a missing armature", {}, {{"mAnimation", "NoSuchArmature"}}, false},
        {"no art record", {}, {{"-", ""}}, false},
    };
    // Each case gets an id of its own, from 9181 on, so no case finds another's record or art.
    int id = 9180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddEnemy(++id, c.cells, c.art);
        EnemyLogic* e = Spawn(id, {700, 300});
        EXPECT_EQ(e != nullptr, c.made);
        if (!e) continue;
        if (e->mHP == 0) {
            EXPECT_EQ(e->mHPBar, nullptr);
        }
        h.Step(Frames(3.f));
        const Vec2 p = e->getOwner()->getPosition();
        // A speed or health of zero could turn into NaN or infinity through a division, and that
        // would show in the position or the move scale.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(std::isfinite(e->GetMoveScale()));
        e->Attacked(100000);
        h.Step();
    }
}

} // namespace

// The script makes the first share inside RunCommand and one more share each following frame. With
// a share of 50, a row of 200 would make 50 at once and need 200 / 50 - 1 = 3 more frames. The
// expected frame count is exact only while the row limit is a multiple of the share.
TEST_F(EnemyBattleTest, AScriptRowOfManyEnemiesIsMadeAtMostFiftyAFrame)
{
    AddEnemy(9301, {});
    LevelScriptRunner* script = m->mScriptRunner.get();
    ASSERT_NE(script, nullptr);
    engine::ValueMap row{{"arg1", engine::Value("0")},
                         {"arg2", engine::Value("9301")},
                         {"arg3", engine::Value(std::to_string(LevelScriptRunner::kMaxEnemiesPerRow))},
                         {"arg4", engine::Value("")}};
    LevelCommand command(row);
    command.mCommandType = "Enemy";
    // What the battle reports to the script: listed enemies and those made and not yet listed.
    auto made = [script] { return size_t(script->mEnemyCount); };
    const size_t before = made();
    script->RunCommand(&command);
    EXPECT_EQ(made() - before, size_t(LevelScriptRunner::kMaxSpawnsPerFrame)) << "the first frame's share";
    int frames = 0;
    size_t last = made();
    // The limit of 100 frames ends the loop when enemies stop coming, so the test fails instead of
    // hanging.
    while (made() - before < size_t(LevelScriptRunner::kMaxEnemiesPerRow) && frames < 100) {
        h.Step();
        ++frames;
        EXPECT_LE(made() - last, size_t(LevelScriptRunner::kMaxSpawnsPerFrame)) << "frame " << frames;
        last = made();
    }
    EXPECT_EQ(made() - before, size_t(LevelScriptRunner::kMaxEnemiesPerRow));
    EXPECT_EQ(frames, LevelScriptRunner::kMaxEnemiesPerRow / LevelScriptRunner::kMaxSpawnsPerFrame - 1);
}
