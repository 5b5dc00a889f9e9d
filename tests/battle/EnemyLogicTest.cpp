// Enemy pieces that need no battle: choosing the behaviour class through the
// record chain, the motion and buff factories, buff bookkeeping, and the art
// the enemies ask for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/EnemyBuff.h"
#include "battle/EnemyBuff_Freeze.h"
#include "battle/EnemyLogic.h"
#include "battle/EnemyLogic_5.h"
#include "battle/EnemyLogic_8888.h"
#include "battle/EnemyMotion.h"
#include "battle/EnemyMotion_1.h"
#include "battle/EnemyMotion_2.h"
#include "battle/EnemyMotion_3.h"
#include "data/TableManager.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"
#include "game/StartupSteps.h"
#include "support/Harness.h"

namespace {

// Checks enemy parts directly, without a battle: which behaviour class a record leads to, which
// motion and buff a number gives, how buffs are removed, and whether the art exists. Small records
// made here fill a table that stands in for the real one, and CreateEnemyLogic follows their
// mLogic from record to record. Health is ten times the id, so a result shows which record its
// stats came from. The table is shared by the whole program, so the real one is loaded again after
// each test that replaces it.
std::unique_ptr<TEnemy> Record(int id, int logic, int motion = 1)
{
    engine::ValueMap cells;
    cells["mID"] = engine::Value(std::to_string(id));
    cells["mLogic"] = engine::Value(std::to_string(logic));
    cells["mMotion"] = engine::Value(std::to_string(motion));
    cells["mHP"] = engine::Value(std::to_string(id * 10));
    return std::make_unique<TEnemy>(std::move(cells));
}

class EnemyTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableManager::mBattleEnemy = std::make_unique<Table_1<TEnemy>>();
        auto& t = *TableManager::mBattleEnemy;
        // Each pair is an id and the id whose behaviour it borrows. A 0 ends the chain, and the
        // class is then the one belonging to the id reached: 60 goes to 61, 62 and 10, so it
        // behaves as 10.
        const std::pair<int, int> rows[] = {
            {5, 0},    {1, 0},   {10, 0},  {8888, 0}, {1001, 0}, // classes of their own
            {57, 5},                                             // borrows 5
            {60, 61},  {61, 62}, {62, 10},                       // a chain of borrows
            {70, 71},  {71, 70},                                 // a loop through two ids
            {72, 73},  {73, 74}, {74, 72},                       // a loop through three
            {80, 80},                                            // names itself
            {81, 0},                                             // no class, borrows nothing
            {82, 999},                                           // borrows an id without a record
            {83, 84},  {84, 84},                                 // reaches an id that names itself
        };
        for (auto [id, logic] : rows)
            t[id] = Record(id, logic);
    }
    void TearDown() override
    {
        // The small table has to go before the real tables are loaded again, or later tests would
        // find these rows.
        TableManager::ClearTable_1(TableManager::mBattleEnemy);
        StartupSteps::CheckAllTables();
    }
    kftest::Harness h;
};

TEST_F(EnemyTableTest, BehaviourFollowsTheChainAndStatsStayTheRequestedIds)
{
    struct Case {
        int id;
        const char* className; ///< null: no enemy
    };
    const Case cases[] = {
        {57, "EnemyLogic_5"},
        {60, "EnemyLogic_10"},
        {1, "EnemyLogic_1"},
        {8888, "EnemyLogic_8888"},
        {1001, "EnemyLogic_1001"},
        {70, nullptr},
        {72, nullptr},
        {80, nullptr},
        {81, nullptr},
        {82, nullptr},
        {83, nullptr},
        {12345, nullptr},
    };
    // Battle numbers come from a static counter that other tests also move, so the check starts
    // from its present value. Each enemy made must take exactly the next number, and a failed
    // request must take none.
    int lastBattleID = BattleObject::sLastBattleID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::RefPtr<EnemyLogic> logic(EnemyLogic::CreateEnemyLogic(c.id));
        if (!c.className) {
            EXPECT_EQ(logic.get(), nullptr);
            EXPECT_EQ(BattleObject::sLastBattleID, lastBattleID) << "no battle number for nothing";
            continue;
        }
        ASSERT_NE(logic.get(), nullptr);
        EXPECT_EQ(logic->getName(), c.className);
        // Compares pointers: enemy 60 behaves as 10 but must hold record 60 itself, with 600
        // health and not 100.
        EXPECT_EQ(logic->mEnemyData, TableManager::GetEnemy(c.id)) << "the stats are the requested record's";
        EXPECT_EQ(logic->mEnemyData->mHP(), c.id * 10);
        EXPECT_EQ(logic->mBattleID, lastBattleID + 1);
        lastBattleID = logic->mBattleID;
    }
    engine::RefPtr<EnemyLogic> borrowed(EnemyLogic::CreateEnemyLogic(57));
    EXPECT_NE(dynamic_cast<EnemyLogic_5*>(borrowed.get()), nullptr);
}

TEST(EnemyMotionTest, OnlyThreePatternsExistAndNoneNeverArrives)
{
    // Any enemy would do here; this class can be created without a table or a battle.
    engine::RefPtr<EnemyLogic> enemy(EnemyLogic_8888::create());
    const std::pair<int, const std::type_info*> cases[] = {
        {1, &typeid(EnemyMotion_1)},
        {2, &typeid(EnemyMotion_2)},
        {3, &typeid(EnemyMotion_3)},
        {0, nullptr},
        {4, nullptr},
        {-1, nullptr},
    };
    for (auto [pattern, type] : cases) {
        SCOPED_TRACE(pattern);
        // The same enemy is used throughout, so the unknown patterns come after a working motion
        // 3. They must clear it, not leave the old motion running.
        enemy->SetMotionLogic(pattern);
        if (!type) {
            EXPECT_EQ(enemy->mMotionLogic, nullptr);
            EXPECT_FALSE(enemy->HasMotionEnd()) << "a missing motion must never end";
            continue;
        }
        ASSERT_NE(enemy->mMotionLogic, nullptr);
        const auto& logic = *enemy->mMotionLogic; // typeid of a plain reference: no side effect to warn of
        EXPECT_EQ(typeid(logic), *type);
        EXPECT_EQ(enemy->mMotionLogic->mEnemy, enemy.get());
    }
}

TEST(EnemyBuffTest, RemovedBuffsStopCountingAndAreDeletedAtTheNextUpdate)
{
    EXPECT_EQ(EnemyBuff::CreateEnemyBuff(static_cast<EBuffType>(7)), nullptr);
    std::unique_ptr<EnemyBuff> made(EnemyBuff::CreateEnemyBuff(EBuffType::Freeze));
    ASSERT_NE(dynamic_cast<EnemyBuff_Freeze*>(made.get()), nullptr);

    // Counts the start and end calls. The counters live outside the probe because the enemy owns
    // it and may delete it, and they are declared before the enemy so that they outlive it.
    struct Probe : EnemyBuff_Freeze {
        int* starts;
        int* ends;
        Probe(int* s, int* e) : starts(s), ends(e) {}
        void OnStart() override { ++*starts; }
        void OnEnd() override { ++*ends; }
    };
    int starts = 0, ends = 0;
    engine::RefPtr<EnemyLogic> enemy(EnemyLogic_8888::create());
    auto probe = std::make_unique<Probe>(&starts, &ends);
    // AddBuff takes over ownership, so this plain pointer is valid only as long as the enemy keeps
    // the buff.
    Probe* buff = probe.get();
    buff->mDuration = 1.f;
    enemy->AddBuff(std::move(probe));
    EXPECT_EQ(buff->mEnemy, enemy.get());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(enemy->ContainsBuff(EBuffType::Freeze));
    enemy->RemoveBuff(buff);
    // The second call may still use the pointer because a removed buff stays in mBuffs until the
    // next update, and none runs here. It must not call OnEnd again.
    enemy->RemoveBuff(buff); // ends once
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(enemy->ContainsBuff(EBuffType::Freeze));
    EXPECT_EQ(enemy->mBuffs.size(), 1u) << "kept until the next buff update";
}

// Every armature and animation the enemies ask for exists in the built art.
TEST(EnemyArtTest, EveryEnemyArmatureAndTheFrostLookExist)
{
    kftest::Harness h;
    StartupSteps::CheckAllTables();
    // The skeletons have to be loaded before armatures can be built from them below.
    ResourceManager::PreloadSkeletonsGame();
    // The frost look comes first with an animation of its own; each art record then adds its
    // armature, for which "Idle" is required.
    std::vector<std::pair<std::string, std::string>> wanted{{"Freeze", "XueHua"}};
    for (auto& [id, art] : *TableManager::mResEnemy)
        wanted.emplace_back(art->mAnimation(), "Idle");
    // Without this, an empty or nearly empty art table would let the loops pass with nothing
    // checked.
    ASSERT_GT(wanted.size(), 10u);
    for (auto& [armature, animation] : wanted) {
        SCOPED_TRACE(armature);
        engine::RefPtr<skeleton::Armature> built(YmUtils::BuildSkeletonArmature(armature));
        ASSERT_NE(built.get(), nullptr);
        EXPECT_TRUE(built->getAnimation()->hasAnimation(animation)) << animation;
    }
    // Goes through the table from the enemy side: an id without art, or whose chain of borrows
    // ends nowhere, is reported with its number.
    for (auto& [id, enemy] : *TableManager::mBattleEnemy) {
        SCOPED_TRACE(id);
        EXPECT_NE(TableManager::GetResEnemy(id), nullptr) << "every enemy has its art record";
        engine::RefPtr<EnemyLogic> logic(EnemyLogic::CreateEnemyLogic(id));
        EXPECT_NE(logic.get(), nullptr) << "every enemy of the table has a behaviour";
    }
}

} // namespace
