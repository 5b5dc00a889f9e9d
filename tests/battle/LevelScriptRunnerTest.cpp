// The level script on its own: when each command runs on the script clock,
// what the total time counts, how holds and pauses nest, and what loading
// refuses. No battle is loaded, so the commands themselves act on nothing;
// the field's enemy count is given as the battle would report it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShipTestSupport.h"
#include "battle/GameMainManager.h"
#include "battle/LevelScriptRunner.h"
#include "data/OOFormArray.h"
#include "framework/ResourceManager.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

namespace {

// The loops below turn seconds into frames at 45 per second, so their arithmetic holds only while
// this frame length is 1/45 s.
constexpr float kFrame = kftest::Harness::kFrame;

// Builds a runner from table rows without touching a level file. The header is added here, so a
// case lists just its rows, and the runner takes over the parsed table.
std::unique_ptr<LevelScriptRunner> Load(const std::string& rows)
{
    // Rows end in CR (or CR LF) in the table format.
    std::string text = "Type\targ1\targ2\targ3\targ4\r";
    // Cases are written with '\n' for readability and converted here to the CR the format expects.
    for (char c : rows)
        text += c == '\n' ? '\r' : c;
    auto runner = std::make_unique<LevelScriptRunner>();
    runner->Init(std::unique_ptr<OOFormArray>(OOFormArray::GetForm(text)));
    return runner;
}

/// Script-clock time at which each command ran, over `seconds` of frames.
std::vector<float> RunTimes(LevelScriptRunner& runner, float seconds)
{
    // The runner must be freshly loaded, since it is started here. It is left in whatever state
    // the given seconds bring it to, and callers check that state afterwards.
    std::vector<float> times;
    runner.Start();
    for (int f = 0; f < static_cast<int>(seconds * 45.f); ++f) {
        // Commands leave the queue as they run, so the drop in its size is the number run in this
        // frame. Two zero-delay rows both vanish in the first frame and give {0, 0}.
        size_t before = runner.mCommands.size();
        // Read before Update, because Update also advances the clock. Read afterwards, a command
        // due at 0 would be reported a frame late.
        float at = runner.mElapsed;
        runner.Update(kFrame);
        for (size_t k = runner.mCommands.size(); k < before; ++k)
            times.push_back(at);
    }
    return times;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a current battle, the commands would make real enemies in it and the count given by
        // hand would no longer be the sole input.
        ASSERT_EQ(GameMainManager::getInstance(), nullptr) << "a battle outlived its test";
    }
    // The harness is built before SetUp runs, so its options have to be complete in the
    // initialiser, hence the lambda. The root points at the battle fixtures.
    kftest::Harness h{[] {
        kftest::HarnessOptions o;
        o.resourceRoot = kftest::Harness::FixtureDir("battle");
        o.searchPaths = {};
        return o;
    }()};
};

// Run times are running sums of the delays, while the total time leaves out those of "Pause" rows.
// Delays of 2, 1 (a pause) and 0.5 run at 2, 3 and 3.5 but total 2.5.
struct TimingCase {
    const char* name;
    const char* rows;
    std::vector<float> runTimes; ///< every command in queue order, "Group" rows included
    float totalTime;
};

class ScriptTiming : public ScriptTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ScriptTiming, CommandsRunWhenTheirDelaysHavePassed)
{
    const TimingCase& c = GetParam();
    auto runner = Load(c.rows);
    // The total is known once the rows are loaded, before the script starts.
    EXPECT_FLOAT_EQ(runner->mTotalTime, c.totalTime);
    // Ten seconds outlast the longest case, which ends at 6 s, so a missing time means a command
    // that did not run.
    std::vector<float> times = RunTimes(*runner, 10.f);
    ASSERT_EQ(times.size(), c.runTimes.size());
    for (size_t i = 0; i < times.size(); ++i) {
        // The first frame whose clock has reached the sum of the delays so far.
        EXPECT_GE(times[i], c.runTimes[i] - 1e-4f) << "command " << i;
        // The upper bound is one frame: a command may wait for the next frame boundary but no
        // longer. The small margin absorbs rounding from summing frame times.
        EXPECT_LT(times[i], c.runTimes[i] + kFrame + 1e-4f) << "command " << i;
    }
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Finished);
}

// A group's rows follow the group row's own delay: 4 for the row, then 5 and 6 for its two
// enemies. A missing group still costs its delay, so the enemy behind it runs at 2 + 1 = 3. A
// dropped row costs nothing: the delays 9, 5 and 3 of the comment, unknown and empty rows do not
// push the enemy past 1 s.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptTiming,
    ::testing::Values(
        // The field is empty throughout, so the hold of "Pause" ends as soon as it runs.
        TimingCase{
            "ThreeRows", "Enemy\t2\t7\t3\t\nPause\t1\t\t\t\nEnemy\t0.5\t8\t1\t100\n", {2.f, 3.f, 3.5f}, 2.5f},
        TimingCase{"TwoZeroDelaysInOneFrame", "Enemy\t0\t5\t1\t\nEnemy\t0\t5\t1\t\n", {0.f, 0.f}, 0.f},
        TimingCase{"GroupAfterItsOwnDelay", "Group\t4\tTwoEnemies\t\t\n", {4.f, 5.f, 6.f}, 6.f},
        TimingCase{"GroupsInsideGroups", "Group\t1\tOuter\t\t\n", {1.f, 2.f, 3.f, 4.f, 5.f}, 5.f},
        TimingCase{
            "MissingGroupKeepsItsDelay", "Group\t2\tNoSuchGroup\t\t\nEnemy\t1\t5\t1\t\n", {2.f, 3.f}, 3.f},
        TimingCase{"PauseDelayWaitedNotCounted", "Pause\t2\t\t\t\nEnemy\t1\t5\t1\t\n", {2.f, 3.f}, 1.f},
        TimingCase{"CommentsEmptyAndUnknownRowsDropped",
                   "//note\t9\t\t\t\nBogus\t5\t\t\t\n\t3\t\t\t\nEnemy\t1\t5\t1\t\n/Enemy\t1\t5\t1\t\n",
                   {1.f},
                   1.f},
        TimingCase{"EveryTimedType",
                   "BossEffect\t1\t\t\t\nEnemyEffect\t1\t\t\t\nShowPkg\t1\t12\t\t\nTutorial\t1\t3\t\t\n",
                   {1.f, 2.f, 3.f, 4.f},
                   4.f}),
    [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

TEST_F(ScriptTest, ThreeRowScriptHoldsItsClockUntilTheFieldIsClear)
{
    auto runner = Load("Enemy\t2\t7\t3\t\nPause\t1\t\t\t\nEnemy\t0.5\t8\t1\t100\n");
    runner->Start();
    // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole number
    // does not lose one.
    auto step = [&](float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 45.f + 0.5f); ++f)
            runner->Update(kFrame);
    };
    step(2.1f);
    // The first row has run at 2 s. The pause, due at 3 s, and the last enemy row are still
    // queued.
    ASSERT_EQ(runner->mCommands.size(), 2u);
    runner->SetEnemyCount(3); // the three enemies of the first row are on the field
    step(1.f);
    ASSERT_EQ(runner->GetStatus(), LevelScriptRunner::WaitEnemies);
    float held = runner->mElapsed;
    step(5.f);
    EXPECT_LT(runner->mElapsed - held, 1e-6f) << "the clock stops while the script holds";
    // A partly cleared field must not release the hold. It ends at zero.
    runner->SetEnemyCount(1);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::WaitEnemies);
    runner->SetEnemyCount(0);
    // The release happens inside SetEnemyCount, with no Update in between.
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Running);
    EXPECT_EQ(runner->mCommands.size(), 1u);
    // The clock was held at about 3 s, so 0.4 s more brings it to 3.4, short of the 3.5 the last
    // row needs. The next 0.2 s carry it past.
    step(0.4f);
    EXPECT_EQ(runner->mCommands.size(), 1u);
    step(0.2f);
    EXPECT_EQ(runner->mCommands.size(), 0u) << "the last row runs when the clock reaches 3.5";
    // Delays spent on pauses are not in the total, so the clock can outrun it. The unclamped ratio
    // would be 1.4.
    EXPECT_FLOAT_EQ(runner->GetProcess(), 1.f) << "3.5 of 2.5 seconds: the bar stops at its end";
}

TEST_F(ScriptTest, PauseOnAnEmptyFieldDoesNotHold)
{
    // The wave was killed before the pause's delay passed: no later change of the count would release it.
    auto runner = Load("Enemy\t0\t5\t1\t\nPause\t1\t\t\t\nEnemy\t1\t5\t1\t\n");
    runner->Start();
    runner->Update(kFrame);
    // The wave comes and goes long before the pause is due at 1 s, so the drop to zero finds no
    // hold to release.
    runner->SetEnemyCount(1);
    runner->SetEnemyCount(0);
    // 50 frames are about 1.11 s: past the pause at 1 s, but well before the last row at 2 s.
    for (int f = 0; f < 50; ++f)
        runner->Update(kFrame);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Running);
    EXPECT_EQ(runner->mCommands.size(), 1u);
    EXPECT_TRUE(runner->mStatusStack.empty());
}

// Describes how to bring a runner into one status, from which the test then pauses and resumes it.
struct PauseCase {
    const char* name;
    const char* rows;
    int enemies; ///< reported before starting
    float seconds;
    LevelScriptRunner::EStatus status;
};

class ScriptPause : public ScriptTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ScriptPause, ResumingRestoresTheStatusBeforeThePause)
{
    const PauseCase& c = GetParam();
    auto runner = Load(c.rows);
    // Reported before the start, because a zero-delay "Pause" checks the count in the first frame
    // and would not hold on an empty field.
    runner->SetEnemyCount(c.enemies);
    runner->Start();
    for (int f = 0; f < static_cast<int>(c.seconds * 45.f); ++f)
        runner->Update(kFrame);
    // None of the rows used here leads to a timed pause, so this status is set by hand. Its 10 s
    // are far from over when the status is checked.
    if (c.status == LevelScriptRunner::TimePaused) runner->PauseTime(10.f);
    ASSERT_EQ(runner->GetStatus(), c.status);
    float clock = runner->mElapsed;
    size_t left = runner->mCommands.size();

    runner->ForcePause();
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::ForcePaused);
    for (int f = 0; f < 90; ++f)
        runner->Update(kFrame);
    // Compared exactly, not within a tolerance: over these 90 frames, or 2 s, the clock may not
    // move at all.
    EXPECT_EQ(runner->mElapsed, clock);
    EXPECT_EQ(runner->mCommands.size(), left);
    runner->ForceResume();
    // Checked before another Update, so the old status has to come back from the resume itself.
    EXPECT_EQ(runner->GetStatus(), c.status);
    EXPECT_EQ(runner->mCommands.size(), left);
}

// "Running" stops at 1 s, well before its row at 5 s. "WaitEnemies" needs the 2 enemies for its
// zero-delay pause to hold. "Finished" shows that a resume goes back to the earlier status and
// does not simply set Running.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ScriptPause,
    ::testing::Values(PauseCase{"Running", "Enemy\t5\t5\t1\t\n", 0, 1.f, LevelScriptRunner::Running},
                      PauseCase{"WaitEnemies", "Pause\t0\t\t\t\nEnemy\t1\t5\t1\t\n", 2, 0.5f,
                                LevelScriptRunner::WaitEnemies},
                      PauseCase{"TimePaused", "Enemy\t5\t5\t1\t\n", 0, 1.f, LevelScriptRunner::TimePaused},
                      PauseCase{"Finished", "Enemy\t0\t5\t1\t\n", 1, 0.5f, LevelScriptRunner::Finished}),
    [](const ::testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.name); });

TEST_F(ScriptTest, FieldClearedDuringAPauseReleasesTheHoldOnResume)
{
    auto runner = Load("Pause\t0\t\t\t\nEnemy\t1\t5\t1\t\n");
    runner->SetEnemyCount(2);
    runner->Start();
    runner->Update(kFrame);
    ASSERT_EQ(runner->GetStatus(), LevelScriptRunner::WaitEnemies);
    runner->ForcePause();
    // The count changes while the hold lies beneath the forced pause. The resume has to look at it
    // again, because no later change of the count would come to release the script.
    runner->SetEnemyCount(0);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::ForcePaused) << "nothing moves while paused";
    runner->ForceResume();
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Running);
}

TEST_F(ScriptTest, TimedPauseEndsAfterItsSeconds)
{
    auto runner = Load("Enemy\t3\t5\t1\t\n");
    runner->Start();
    runner->PauseTime(1.f);
    runner->PauseTime(1.f); // a second timed pause restarts the time, it does not nest
    // Two stacked entries would make the first expiry return to TimePaused instead of Running.
    EXPECT_EQ(runner->mStatusStack.size(), 1u);
    // 44 frames are about 0.978 s, so the pause still has most of a frame to go.
    for (int f = 0; f < 44; ++f)
        runner->Update(kFrame);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::TimePaused);
    // Two updates rather than one, because 45 summed frame times may fall just short of a full
    // second.
    runner->Update(kFrame);
    runner->Update(kFrame);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Running);
}

TEST_F(ScriptTest, ProgressStaysBetweenZeroAndOne)
{
    auto half = Load("Enemy\t4\t5\t1\t\n");
    // 2 s of a 4 s script gives one half. The tolerance of 0.01 is wider than one frame, which is
    // about 0.0056 of this script.
    RunTimes(*half, 2.f);
    EXPECT_NEAR(half->GetProcess(), 0.5f, 0.01f);

    // A script without rows has a total of 0, so the plain ratio would be 0 / 0. It reports
    // complete instead.
    auto empty = Load("");
    EXPECT_FLOAT_EQ(empty->GetProcess(), 1.f);
}

TEST_F(ScriptTest, AnEmptyQueueEndsTheScriptAtOnceRatherThanNever)
{
    auto empty = Load("");
    empty->Start();
    // The end has to be noticed with no command run at all. A check made only after running one
    // would leave such a script Running for good.
    empty->Update(kFrame);
    EXPECT_EQ(empty->GetStatus(), LevelScriptRunner::Finished);
}

TEST_F(ScriptTest, AMissingOrEmptyScriptCannotBePlayedAndSaysWhich)
{
    kftest::LogCapture log;
    LevelScriptRunner missing;
    missing.InitLevel("Level_NoSuchLevel");
    // A failed load leaves no table and no commands, and the runner keeps the reason, so a caller
    // can ask for it later.
    EXPECT_EQ(missing.mTable, nullptr);
    EXPECT_TRUE(missing.mCommands.empty());
    EXPECT_NE(missing.WhyUnplayable().find("Assets/Tables/Levels/Level_NoSuchLevel.txt"), std::string::npos)
        << missing.WhyUnplayable();
    // One log line must carry both the file name and the verdict, so the failure can be understood
    // from the log alone.
    EXPECT_EQ(log.Matching({"Level_NoSuchLevel.txt", "cannot be played"}).size(), 1u) << log.Text();

    // CheckLevel answers with a reason, and an empty string means the level can be played. A
    // negative number is turned down as a level, while a missing one is reported by its file.
    EXPECT_EQ(LevelScriptRunner::CheckLevel(-1), "level -1 does not exist");
    EXPECT_NE(LevelScriptRunner::CheckLevel(100000).find("Level_100000.txt"), std::string::npos);
    EXPECT_EQ(LevelScriptRunner::CheckLevel(901), "") << "a fixture level with a script plays";
}

// A row that must be turned down while loading, with the exact wording of the complaint.
struct RefusedRow {
    const char* name;
    const char* row;
    const char* said; ///< what the problem says after "line 2: "
};

class ScriptRefusedRow : public ScriptTest, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(ScriptRefusedRow, IsNotQueuedAndIsNamedWithItsFileAndLine)
{
    kftest::LogCapture log;
    const RefusedRow& c = GetParam();
    std::string text = std::string("Type\targ1\targ2\targ3\targ4\r") + c.row + "\rEnemy\t1\t5\t1\t\r";
    std::unique_ptr<OOFormArray> table(OOFormArray::GetForm(text));
    LevelScriptRunner runner;
    // The table is passed as a plain pointer and stays owned by this test. The path serves to
    // label the problems and is not opened here.
    runner.FillWithArray(table.get(), "Tables/Levels/Damaged.txt");
    EXPECT_EQ(runner.mCommands.size(), 1u) << "only the good row is queued";
    // The good row alone gives 1. A refused row must not leave its delay behind, which would make
    // this 2 for the rows that have a valid delay of 1.0.
    EXPECT_FLOAT_EQ(runner.mTotalTime, 1.f);
    ASSERT_EQ(runner.mProblems.size(), 1u);
    EXPECT_EQ(runner.mProblems[0], std::string("Tables/Levels/Damaged.txt line 2: ") + c.said);
    EXPECT_EQ(log.Matching({"Tables/Levels/Damaged.txt line 2"}).size(), 1u) << log.Text();
}

// "nan" fails every ordered comparison, so it needs a check that accepts the range instead of one
// that rejects what lies outside. 1e300 is too large for a float. 2000000000 still fits a 32-bit
// int, so parsing succeeds and it is the limit of 1000 that stops it; 1001 is the first value
// over.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptRefusedRow,
    ::testing::Values(
        RefusedRow{"NanDelay", "Enemy\tnan\t5\t1\t", "delay 'nan' is not a number of seconds from 0 to 3600"},
        RefusedRow{"InfiniteDelay", "Enemy\tinf\t5\t1\t",
                   "delay 'inf' is not a number of seconds from 0 to 3600"},
        RefusedRow{"HugeDelay", "Pause\t1e300\t\t\t",
                   "delay '1e300' is not a number of seconds from 0 to 3600"},
        RefusedRow{"NegativeDelay", "Group\t-2\tTwoEnemies\t\t",
                   "delay '-2' is not a number of seconds from 0 to 3600"},
        RefusedRow{"WordDelay", "ShowPkg\tsoon\t3\t\t",
                   "delay 'soon' is not a number of seconds from 0 to 3600"},
        RefusedRow{"TwoBillionEnemies", "Enemy\t1.0\t1\t2000000000\t",
                   "enemy count '2000000000' is not a whole number from 0 to 1000"},
        RefusedRow{"OneTooMany", "Enemy\t1.0\t1\t1001\t",
                   "enemy count '1001' is not a whole number from 0 to 1000"},
        RefusedRow{"NegativeCount", "Enemy\t1.0\t1\t-3\t",
                   "enemy count '-3' is not a whole number from 0 to 1000"},
        RefusedRow{"WordCount", "Enemy\t1.0\t1\tmany\t",
                   "enemy count 'many' is not a whole number from 0 to 1000"},
        RefusedRow{"WordId", "Enemy\t1.0\tbeetle\t1\t", "enemy id 'beetle' is not a whole number"}),
    [](const ::testing::TestParamInfo<RefusedRow>& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, RowsAtTheLimitsLoad)
{
    // Both ends of each range are allowed: 3600 and 0 seconds, 1000 and 0 enemies. An empty delay
    // or count is accepted too, unlike a word in the same place.
    auto runner = Load("Enemy\t3600\t5\t1000\t\nEnemy\t0\t5\t0\t\nEnemy\t\t5\t\t\n");
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // entry.
    EXPECT_TRUE(runner->mProblems.empty()) << runner->mProblems.front();
    EXPECT_EQ(runner->mCommands.size(), 3u);
}

// Rows that pull in a group which includes itself, directly or through another group.
struct CycleCase {
    const char* name;
    const char* rows;
    const char* chain; ///< the groups the message names
    size_t commands;   ///< what still loads
};

class ScriptGroupCycle : public ScriptTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ScriptGroupCycle, IsRefusedWithTheGroupsNamedAndTheRestLoads)
{
    const CycleCase& c = GetParam();
    // Captures from Error level up, so the count below is not disturbed by ordinary messages.
    kftest::LogCapture log(engine::log::Level::Error);
    auto runner = Load(c.rows);
    EXPECT_EQ(runner->mCommands.size(), c.commands);
    int errors = 0;
    for (const auto& line : log.Lines()) {
        if (line.level != engine::log::Level::Error) continue;
        ++errors;
        EXPECT_NE(line.message.find(c.chain), std::string::npos) << line.message;
    }
    // Exactly one error: the cycle is cut at its first repetition and not reported again at each
    // level of nesting.
    EXPECT_EQ(errors, 1);
    // The refused inclusion keeps its own delay; everything else runs.
    EXPECT_EQ(RunTimes(*runner, 12.f).size(), c.commands);
    EXPECT_EQ(runner->GetStatus(), LevelScriptRunner::Finished);
}

// The refused group row still counts as a command. "Direct" has the outer group, the enemy and
// refused group inside it, and the last enemy: 4. "ThroughAnother" has 1 for the outer group, 2
// from CycleA, 2 from CycleB and the last enemy: 6.
INSTANTIATE_TEST_SUITE_P(
    Groups, ScriptGroupCycle,
    ::testing::Values(
        // SelfLoop: Enemy, Group SelfLoop (refused).
        CycleCase{"Direct", "Group\t0\tSelfLoop\t\t\nEnemy\t1\t5\t1\t\n", "SelfLoop -> SelfLoop", 4},
        // CycleA: Enemy, Group CycleB; CycleB: Group CycleA (refused), Enemy.
        CycleCase{"ThroughAnother", "Group\t1\tCycleA\t\t\nEnemy\t1\t5\t1\t\n", "CycleA -> CycleB -> CycleA",
                  6}),
    [](const ::testing::TestParamInfo<CycleCase>& i) { return std::string(i.param.name); });

TEST_F(ScriptTest, SameGroupTwiceIsNoCycle)
{
    kftest::LogCapture log(engine::log::Level::Error);
    auto runner = Load("Group\t1\tTwoEnemies\t\t\nGroup\t1\tTwoEnemies\t\t\n");
    // Each inclusion gives its group row plus two enemies, so two of them make 6. Only a group
    // still being expanded counts as a cycle, not one used earlier.
    EXPECT_EQ(runner->mCommands.size(), 6u);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(runner->mGroups.size(), 1u) << "a group file is read once";
}

TEST_F(ScriptTest, FirstChestAfterTenSecondsThenFifteenToTwenty)
{
    // The single row is due at 60 s, so the script stays Running for the whole test and the timer
    // keeps counting.
    auto runner = Load("Enemy\t60\t5\t1\t\n");
    runner->Start();
    // 449 frames are about 9.978 s, which leaves roughly 0.022 s of the first ten seconds.
    for (int f = 0; f < 449; ++f)
        runner->Update(kFrame);
    EXPECT_GT(runner->mChestTimer, 0.f);
    EXPECT_LT(runner->mChestTimer, 0.1f);
    // Two updates make sure the timer passes zero despite rounding. If the first already restarted
    // it, the second takes one frame off, hence the lower bound of 15 s less a frame.
    runner->Update(kFrame);
    runner->Update(kFrame);
    EXPECT_GE(runner->mChestTimer, 15.f - kFrame);
    EXPECT_LT(runner->mChestTimer, 20.f);
    // The timer only runs with the script.
    float timer = runner->mChestTimer;
    // A chest must not come due behind an open dialog, so the timer has to stand still together
    // with the clock.
    runner->ForcePause();
    for (int f = 0; f < 100; ++f)
        runner->Update(kFrame);
    EXPECT_EQ(runner->mChestTimer, timer);
}

// A runner acts on the battle it was handed, even while a later battle is the current one: its effects go
// into that battle's layer and none into the other's.
TEST(ScriptBattleTest, RowsActOnTheBattleHandedOverNotOnTheCurrentOne)
{
    kftest::Harness h; // the built art: the effects' armatures
    ResourceManager::PreloadSkeletonsGame();
    // The manager created second becomes the current one, which the check below confirms. The
    // runner is declared after both, so it is destroyed before the battles it points to.
    shiptest::ScopedManager handed;
    shiptest::ScopedManager current;
    ASSERT_EQ(GameMainManager::getInstance(), current.get());
    auto runner = Load("BossEffect\t0\t\t\t\nEnemyEffect\t0\t\t\t\n");
    runner->SetBattle(handed.get(), handed.get());
    runner->Start();
    // Both rows have no delay, so a single update runs them and empties the queue.
    runner->Update(kFrame);
    ASSERT_TRUE(runner->mCommands.empty());
    // One node for each effect row. The zero for the other layer matters just as much: a lookup of
    // the current battle would put the effects there.
    EXPECT_EQ(handed.Layer()->getChildrenCount(), 2u);
    EXPECT_EQ(current.Layer()->getChildrenCount(), 0u);
}

} // namespace
