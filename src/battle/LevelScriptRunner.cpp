/*
 * Turns a level's table, and the group tables it names, into one flat queue of commands, then
 * plays that queue against a clock that advances with Update. Loading notes refused rows in
 * mProblems and has to come before Start, which reads the first command's delay. While playing, a
 * row falls due, RunNextCommand runs it and schedules its successor. Holds and pauses push the
 * current status on a stack and pop it when they end. CheckEnemyCount is where an empty field
 * releases a hold or, once the script is finished, reports the win.
 */
#include "battle/LevelScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "battle/BattleFlow.h"
#include "battle/BattleSpawner.h"
#include "battle/LevelCommand.h"
#include "data/GameDataCenter.h"
#include "data/OOFormArray.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "framework/DialogSeam.h"
#include "framework/YmEngine.h"

namespace {
const char* const kTag = "battle";

// Rows that wait for their delay; "Pause" and "Group" act at once.
const char* const kTimedCommands[] = {"Enemy", "ShowPkg", "BossEffect", "EnemyEffect", "Tutorial"};
const char* const kOrderCommands[] = {"Pause", "Group"};

bool IsTimedCommand(const std::string& type)
{
    return std::find(std::begin(kTimedCommands), std::end(kTimedCommands), type) != std::end(kTimedCommands);
}

bool IsOrderCommand(const std::string& type)
{
    return std::find(std::begin(kOrderCommands), std::end(kOrderCommands), type) != std::end(kOrderCommands);
}

// Empty text is blank too: the search then finds nothing and returns npos.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A whole cell as a decimal number (leading and trailing blanks allowed); false for anything else.
bool WholeNumber(const std::string& text, double& out)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod also takes "1e3", "inf" and "nan", so true does not mean finite; the callers' range
    // tests have to reject those.
    out = std::strtod(start, &end);
    // No digits were consumed, as with a blank cell; a caller that allows blanks tests IsBlank
    // first.
    if (end == start) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

std::string GroupPath(const std::string& name)
{
    return "Tables/Levels/" + name + ".txt";
}
} // namespace

std::vector<std::string> LevelScriptRunner::CommandNames()
{
    std::vector<std::string> names(std::begin(kTimedCommands), std::end(kTimedCommands));
    names.insert(names.end(), std::begin(kOrderCommands), std::end(kOrderCommands));
    return names;
}

std::string LevelScriptRunner::ScriptPath(const std::string& levelName)
{
    return "Assets/Tables/Levels/" + levelName + ".txt";
}

std::string LevelScriptRunner::CheckLevel(int level)
{
    if (level < 0) {
        char why[64];
        std::snprintf(why, sizeof why, "level %d does not exist", level);
        YM_LOG_ERROR_ONCE(kTag, "%s", why);
        return why;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Level_%d", level);
    // A throwaway runner with no battle attached loads the whole script, groups included, so the
    // check applies the same row rules as a real load.
    LevelScriptRunner runner;
    runner.InitLevel(name);
    return runner.WhyUnplayable();
}

// Meant for a fresh runner: mCommands and mProblems are appended to, not emptied. Both early
// returns leave the queue empty and a problem noted.
void LevelScriptRunner::InitLevel(const std::string& levelName)
{
    mScriptFile = ScriptPath(levelName);
    mTable.reset(OOFormArray::GetFromPath(mScriptFile));
    if (!mTable) {
        mProblems.push_back(mScriptFile + ": the level script is missing, empty or not text");
        YM_LOG_ERROR_ONCE(kTag, "%s; the level cannot be played", mProblems.back().c_str());
        return;
    }
    if (mTable->GetColumn(mArgKeys[0]) < 0) {
        mProblems.push_back(mScriptFile + ": no column arg1, not a level script");
        YM_LOG_ERROR_ONCE(kTag, "%s; the level cannot be played", mProblems.back().c_str());
        return;
    }
    mTotalTime = 0.f;
    mGroupChain.clear();
    FillWithArray(mTable.get(), mScriptFile);
    // When refused rows emptied the queue, their own reasons are already noted, so this one is
    // added just for a script without commands.
    if (mCommands.empty() && mProblems.empty()) {
        mProblems.push_back(mScriptFile + ": the level script has no command");
        YM_LOG_ERROR_ONCE(kTag, "%s; the level cannot be played", mProblems.back().c_str());
    }
}

std::string LevelScriptRunner::WhyUnplayable() const
{
    return mProblems.empty() ? std::string() : mProblems.front();
}

void LevelScriptRunner::Refuse(const std::string& file, int row, const std::string& why)
{
    char where[32];
    std::snprintf(where, sizeof where, " line %d: ", row + 1);
    mProblems.push_back((file.empty() ? std::string("level script") : file) + where + why);
    YM_LOG_ERROR_ONCE(kTag, "%s; the row is refused", mProblems.back().c_str());
}

bool LevelScriptRunner::CheckRow(const LevelCommand& command, const std::string& file, int row)
{
    // A delay the battle clock can reach: none (0), or seconds from 0 to an hour (a float clock
    // stepping by 1/45 s stops growing long before a delay of days would pass).
    const std::string delay = command.GetString(mArgKeys[0], "");
    double seconds = 0.0;
    // The range is written as a negated "inside" test so that NaN fails it as well. "2.5" passes;
    // "-1" and "3601" are refused.
    if (!IsBlank(delay) && (!WholeNumber(delay, seconds) || !(seconds >= 0.0 && seconds <= kMaxDelay))) {
        char why[160];
        std::snprintf(why, sizeof why, "delay '%.40s' is not a number of seconds from 0 to %.0f",
                      delay.c_str(), kMaxDelay);
        Refuse(file, row, why);
        return false;
    }
    if (command.mCommandType != "Enemy") return true;
    const std::string id = command.GetString(mArgKeys[1], "");
    double number = 0.0;
    // The 1e9 bound keeps the later conversion to int in range and stops infinity, which equals
    // its own floor. NaN fails by differing from itself.
    if (!WholeNumber(id, number) || number != std::floor(number) || std::fabs(number) > 1e9) {
        Refuse(file, row, "enemy id '" + id.substr(0, 40) + "' is not a whole number");
        return false;
    }
    const std::string count = command.GetString(mArgKeys[2], "");
    // A blank count is allowed, and so is 0; RunCommand raises both to one enemy.
    if (IsBlank(count)) return true;
    if (!WholeNumber(count, number) || number != std::floor(number) || number < 0.0 ||
        number > kMaxEnemiesPerRow) {
        char why[160];
        std::snprintf(why, sizeof why, "enemy count '%.40s' is not a whole number from 0 to %d",
                      count.c_str(), kMaxEnemiesPerRow);
        Refuse(file, row, why);
        return false;
    }
    return true;
}

LevelScriptRunner::LevelScriptRunner() = default;

// Defined here, where LevelCommand and OOFormArray are complete types; the header only declares
// them, and the unique_ptr members need the full types to delete.
LevelScriptRunner::~LevelScriptRunner() = default;

void LevelScriptRunner::Init(std::unique_ptr<OOFormArray> table)
{
    mTable = std::move(table);
    if (mTable) FillCommandQueue();
}

void LevelScriptRunner::FillCommandQueue()
{
    mTotalTime = 0.f;
    mGroupChain.clear();
    FillWithArray(mTable.get());
}

// Calls itself for groups, so a group's rows land in the queue right where its row stood. A null
// table adds nothing.
void LevelScriptRunner::FillWithArray(OOFormArray* table, const std::string& file)
{
    if (!table) return;
    for (int row = 1; row < table->mRowCount; ++row) {
        std::string type = table->GetString(0, row);
        // Rows with an empty first cell, or one starting with '/', are skipped without a message.
        if (type.empty() || type[0] == '/') continue;
        auto command = std::make_unique<LevelCommand>(table->GetValueMap(row));
        command->mCommandType = type;
        if ((IsTimedCommand(type) || IsOrderCommand(type)) && !CheckRow(*command, file, row)) continue;
        if (IsTimedCommand(type)) {
            mTotalTime += command->GetFloat(mArgKeys[0], 0.f);
            mCommands.push_back(std::move(command));
        } else if (type == "Pause") {
            // Its delay is left out of mTotalTime although RunNextCommand still waits for it.
            mCommands.push_back(std::move(command));
        } else if (type == "Group") {
            mTotalTime += command->GetFloat(mArgKeys[0], 0.f);
            std::string name = command->GetString(mArgKeys[1], "");
            // The group row is queued ahead of its contents purely for its delay; RunCommand has
            // no branch for it. The name is copied first because the move empties command.
            mCommands.push_back(std::move(command));
            // The chain lists the groups open at this moment, so using one group twice in a row is
            // fine. With X, A, B open, meeting A again logs "A -> B -> A".
            auto again = std::find(mGroupChain.begin(), mGroupChain.end(), name);
            if (again != mGroupChain.end()) {
                // A group inside itself would expand for ever: keep the row's delay, skip its rows.
                std::string chain;
                for (auto it = again; it != mGroupChain.end(); ++it)
                    chain += *it + " -> ";
                chain += name;
                YM_LOG_ERROR(kTag, "level script group cycle %s: the inner \"%s\" is not loaded",
                             chain.c_str(), name.c_str());
                continue;
            }
            OOFormArray* group = GetGroupArray(name);
            mGroupChain.push_back(name);
            FillWithArray(group, GroupPath(name));
            mGroupChain.pop_back();
        } else {
            YM_LOG_WARN_ONCE(kTag, "%s line %d: unknown command '%.40s'; the row is dropped",
                             file.empty() ? "level script" : file.c_str(), row + 1, type.c_str());
        }
    }
}

OOFormArray* LevelScriptRunner::GetGroupArray(const std::string& name)
{
    auto it = mGroups.find(name);
    if (it != mGroups.end()) return it->second.get();
    // The entry is created before loading, so a missing file is remembered as null and not read
    // again.
    std::unique_ptr<OOFormArray>& table = mGroups[name];
    table.reset(OOFormArray::GetFromPath(GroupPath(name)));
    return table.get();
}

void LevelScriptRunner::Start()
{
    if (mCommands.empty()) {
        // Nothing would ever run and nothing would end the battle: the script is over at once.
        YM_LOG_ERROR(kTag, "%s has no command to run; the script ends at once",
                     mScriptFile.empty() ? "the level script" : mScriptFile.c_str());
        // The next Update moves this on to Finished and checks the field, so an empty script still
        // reaches the win.
        mStatus = Finishing;
        return;
    }
    mStatus = Running;
    mNextTime += mCommands.front()->GetFloat(mArgKeys[0], 0.f);
}

void LevelScriptRunner::Update(float dt)
{
    mSpawnedThisFrame = 0;
    // WaitEnemies needs no spawning here: a Pause row runs only once mPendingSpawns is empty.
    if (mStatus == Running || mStatus == Finishing) SpawnPending();
    if (mStatus == Running) {
        // A row's enemies are all made before the next row runs.
        while (mPendingSpawns.empty() && mElapsed >= mNextTime && mStatus == Running)
            RunNextCommand();
        // Advanced after the rows have run, and only in a frame that began Running, so holds and
        // pauses stop the script's clock.
        mElapsed += dt;
        UpdateRandomChest(dt);
    } else if (mStatus == TimePaused) {
        mPauseLeft -= dt;
        if (mPauseLeft <= 0.f) {
            PopStatus();
            CheckEnemyCount();
        }
    }
    // Not an else branch: a last row run above can finish in this same frame. The status must
    // change before the check, which reports a win only when Finished.
    if (mStatus == Finishing && mPendingSpawns.empty()) {
        mStatus = Finished;
        // The field may already be empty: nothing else would notice the end.
        CheckEnemyCount();
    }
}

void LevelScriptRunner::Spawn(PendingSpawn& spawn)
{
    if (!mSpawner) {
        spawn.left = 0;
        return;
    }
    // A failed CreateEnemy still counts as made, so an id that yields no node cannot stall the
    // queue.
    for (; spawn.left > 0 && mSpawnedThisFrame < kMaxSpawnsPerFrame; --spawn.left, ++mSpawnedThisFrame) {
        engine::Node* node = mSpawner->CreateEnemy(spawn.id);
        if (node && spawn.placed)
            node->setPosition(YmEngine::getWinPoint(1.f, 0.5f) +
                              engine::Vec2(80.f, static_cast<float>(spawn.y)));
    }
}

// A row of 120 makes 50 in its own frame, 50 in the next and 20 in the third, if nothing else uses
// the frame's budget.
void LevelScriptRunner::SpawnPending()
{
    while (!mPendingSpawns.empty() && mSpawnedThisFrame < kMaxSpawnsPerFrame) {
        Spawn(mPendingSpawns.front());
        if (mPendingSpawns.front().left > 0) break;
        mPendingSpawns.pop_front();
    }
}

void LevelScriptRunner::RunNextCommand()
{
    if (mCommands.empty()) {
        mStatus = Finishing;
        return;
    }
    std::unique_ptr<LevelCommand> command = std::move(mCommands.front());
    mCommands.pop_front();
    RunCommand(command.get());
    // Delays add to the previous due time, not to mElapsed, so a late frame does not shift the
    // rest. Delays 1, 2, 0 fall due at 1, 3 and 3 seconds, the last two in one frame.
    if (!mCommands.empty())
        mNextTime += mCommands.front()->GetFloat(mArgKeys[0], 0.f);
    else
        mStatus = Finishing;
}

void LevelScriptRunner::RunCommand(LevelCommand* command)
{
    const std::string& type = command->mCommandType;
    if (type == "Enemy") {
        if (!mSpawner) return;
        PendingSpawn spawn;
        spawn.id = command->GetInt(mArgKeys[1], 0);
        // A row that slipped past the load's check is still held to what a battle can take.
        spawn.left = std::clamp(command->GetInt(mArgKeys[2], 0), 1, kMaxEnemiesPerRow);
        // Kept apart from y because 0 is a valid height and cannot stand for "not given".
        spawn.placed = !command->GetString(mArgKeys[3], "").empty();
        spawn.y = command->GetInt(mArgKeys[3], 0);
        Spawn(spawn);
        if (spawn.left > 0) mPendingSpawns.push_back(spawn);
    } else if (type == "Pause") {
        mStatusStack.push_back(mStatus);
        mStatus = WaitEnemies;
        // The wave may already be gone; no later change of the count would release the hold.
        CheckEnemyCount();
    } else if (type == "BossEffect" || type == "EnemyEffect") {
        if (!mSpawner) return;
        const char* armature = type == "BossEffect" ? "LevelEffectBoss" : "LevelEffectEnemys";
        if (engine::Node* fx =
                mSpawner->CreateOnceAnimation(YmEngine::getWinPoint(0.5f, 0.5f), armature, "Start"))
            fx->setLocalZOrder(50);
    } else if (type == "ShowPkg") {
        int id = command->GetInt(mArgKeys[1], 0);
        if (mFlow && !GameDataCenter::getInstance()->hasBuyPkg(id)) mFlow->PopPackage(id);
    } else if (type == "Tutorial") {
        DialogSeam::get()->ShowTutorial(command->GetInt(mArgKeys[1], 0));
    }
}

float LevelScriptRunner::GetProcess() const
{
    // Avoids dividing by zero.
    if (mTotalTime == 0.f) return 1.f;
    // Pause delays are waited but not counted, and delays may be negative: keep the bar in range.
    return std::clamp(mElapsed / mTotalTime, 0.f, 1.f);
}

void LevelScriptRunner::SetEnemyCount(int n)
{
    mEnemyCount = n;
    CheckEnemyCount();
}

// A zero count is ignored in the other statuses, which is why code that returns from a pause calls
// this again.
void LevelScriptRunner::CheckEnemyCount()
{
    // Enemies still to come of a row that ran keep the field from counting as clear.
    if (mEnemyCount != 0 || !mPendingSpawns.empty()) return;
    if (mStatus == WaitEnemies) {
        PopStatus();
    } else if (mStatus == Finished) {
        if (mFlow) mFlow->ShowGameWin(true);
    }
}

// Pauses nest: two calls need two ForceResume calls, since each resume pops one status.
void LevelScriptRunner::ForcePause()
{
    mStatusStack.push_back(mStatus);
    mStatus = ForcePaused;
}

void LevelScriptRunner::ForceResume()
{
    PopStatus();
    // The field may have emptied while the battle was paused.
    CheckEnemyCount();
}

void LevelScriptRunner::PauseTime(float seconds)
{
    mPauseLeft = seconds;
    // A second call while paused replaces the time left without pushing again, so a single pop
    // still returns to the status before the pause.
    if (mStatus != TimePaused) {
        mStatusStack.push_back(mStatus);
        mStatus = TimePaused;
    }
}

void LevelScriptRunner::PopStatus()
{
    if (mStatusStack.empty()) return;
    mStatus = mStatusStack.back();
    mStatusStack.pop_back();
}

void LevelScriptRunner::UpdateRandomChest(float dt)
{
    if (mFlow && mFlow->GetGameMode() == EGameMode::Tutorial) return;
    // A timer set to zero or below switches the chests off.
    if (!(mChestTimer > 0.f)) return;
    mChestTimer -= dt;
    if (mChestTimer <= 0.f) {
        // The next chest comes 15 to 20 seconds of running time later.
        mChestTimer = 15.f + 5.f * engine::Random::random01();
        if (mSpawner) mSpawner->CreateRandomChest();
    }
}
