/*
 * Flattens a level table and its nested groups into one queue, then plays it against a clock that
 * advances only while the status is Running. Each command's delay counts from the due time of the
 * one before. Holds push the current status on a stack and pop it when they end, so they can nest.
 * Once the queue runs dry, the win is reported when the enemy count is zero. Init must come before
 * Start, since Start does nothing on an empty queue.
 */
#include "battle/LevelScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "battle/GameMainManager.h"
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

bool IsTimedCommand(const std::string& type)
{
    return type == "Enemy" || type == "ShowPkg" || type == "BossEffect" || type == "EnemyEffect" ||
           type == "Tutorial";
}
} // namespace

LevelScriptRunner::LevelScriptRunner() = default;

LevelScriptRunner::~LevelScriptRunner()
{
    // Only commands that never ran are left here; RunNextCommand deletes each one after running
    // it.
    for (LevelCommand* c : mCommands)
        delete c;
    mCommands.clear();
    mStatusStack.clear();
    for (auto& group : mGroups)
        delete group.second;
    mGroups.clear();
    delete mTable;
}

void LevelScriptRunner::Init(OOFormArray* table)
{
    mTable = table;
    if (mTable) FillCommandQueue();
}

void LevelScriptRunner::FillCommandQueue()
{
    mTotalTime = 0.f;
    mGroupChain.clear();
    FillWithArray(mTable);
}

void LevelScriptRunner::FillWithArray(OOFormArray* table)
{
    if (!table) return;
    for (int row = 1; row < table->mRowCount; ++row) {
        std::string type = table->GetString(0, row);
        // A row with an empty first cell or one starting with '/' is left out, and its delay with
        // it.
        if (type.empty() || type[0] == '/') continue;
        auto* command = new LevelCommand(table->GetValueMap(row));
        command->mCommandType = type;
        if (IsTimedCommand(type)) {
            mTotalTime += command->GetFloat(mArgKeys[0], 0.f);
            mCommands.push_back(command);
        } else if (type == "Pause") {
            mCommands.push_back(command);
        } else if (type == "Group") {
            // The Group row is queued although RunCommand does nothing for it: its delay shifts
            // the rows that follow. A Group delay of 5 and a first inner delay of 2 make that
            // inner row due 7 after the command before the group.
            mTotalTime += command->GetFloat(mArgKeys[0], 0.f);
            mCommands.push_back(command);
            std::string name = command->GetString(mArgKeys[1], "");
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
            // The chain holds only the groups now being expanded, so the same group may appear
            // several times in a row; only nesting inside itself is refused. The pop after the
            // recursion must stay paired with this push.
            mGroupChain.push_back(name);
            FillWithArray(group);
            mGroupChain.pop_back();
        } else {
            delete command;
        }
    }
}

OOFormArray* LevelScriptRunner::GetGroupArray(const std::string& name)
{
    auto it = mGroups.find(name);
    if (it != mGroups.end()) return it->second;
    char path[512];
    std::snprintf(path, sizeof path, "Tables/Levels/%s.txt", name.c_str());
    OOFormArray* table = OOFormArray::GetFromPath(path);
    // A null result is stored as well, so a missing file is tried only once. The map owns the
    // tables until the destructor deletes them.
    mGroups[name] = table;
    return table;
}

void LevelScriptRunner::Start()
{
    // With an empty queue the status stays NotStarted, so Update does nothing and no win is
    // reported.
    if (mCommands.empty()) return;
    mStatus = Running;
    mNextTime += mCommands.front()->GetFloat(mArgKeys[0], 0.f);
}

void LevelScriptRunner::Update(float dt)
{
    if (mStatus == Running) {
        // Runs every command already due, so a long frame catches up. The status is tested again
        // each round because a Pause command or the end of the queue must stop the loop. The clock
        // advances afterwards, so a first command with delay 0 fires on the first Update.
        while (mElapsed >= mNextTime && mStatus == Running)
            RunNextCommand();
        mElapsed += dt;
        UpdateRandomChest(dt);
    } else if (mStatus == TimePaused) {
        mPauseLeft -= dt;
        if (mPauseLeft <= 0.f) {
            // The status restored may be WaitEnemies, and CheckEnemyCount ignores a count of zero
            // that arrives during a timed pause, so the count is checked again.
            PopStatus();
            CheckEnemyCount();
        }
    }
    // Finishing lasts only until this point. CheckEnemyCount ignores it, so a zero count reported
    // while the last command runs cannot bring the win before that command is done.
    if (mStatus == Finishing) {
        mStatus = Finished;
        // The field may already be empty: nothing else would notice the end.
        CheckEnemyCount();
    }
}

void LevelScriptRunner::RunNextCommand()
{
    if (mCommands.empty()) {
        mStatus = Finishing;
        return;
    }
    LevelCommand* command = mCommands.front();
    // Taken off before it runs, so that front() below is the following command.
    mCommands.pop_front();
    RunCommand(command);
    delete command;
    if (!mCommands.empty())
        mNextTime += mCommands.front()->GetFloat(mArgKeys[0], 0.f);
    else
        mStatus = Finishing;
}

void LevelScriptRunner::RunCommand(LevelCommand* command)
{
    GameMainManager* manager = GameMainManager::getInstance();
    const std::string& type = command->mCommandType;
    if (type == "Enemy") {
        if (!manager) return;
        int id = command->GetInt(mArgKeys[1], 0);
        int count = command->GetInt(mArgKeys[2], 0);
        // A missing, zero or negative count still makes one enemy.
        if (count <= 0) count = 1;
        std::string y = command->GetString(mArgKeys[3], "");
        for (int i = 0; i < count; ++i) {
            engine::Node* node = manager->CreateEnemy(id);
            // Tests the text, not the number: "0" places the enemy at zero vertical offset, while
            // an empty cell keeps the position CreateEnemy gave it.
            if (node && !y.empty())
                node->setPosition(YmEngine::getWinPoint(1.f, 0.5f) +
                                  engine::Vec2(80.f, static_cast<float>(command->GetInt(mArgKeys[3], 0))));
        }
    } else if (type == "Pause") {
        // The status must be pushed before it changes; PopStatus brings it back once the field is
        // empty.
        mStatusStack.push_back(mStatus);
        mStatus = WaitEnemies;
        // The wave may already be gone; no later change of the count would release the hold.
        CheckEnemyCount();
    } else if (type == "BossEffect" || type == "EnemyEffect") {
        if (!manager) return;
        const char* armature = type == "BossEffect" ? "LevelEffectBoss" : "LevelEffectEnemys";
        if (engine::Node* fx =
                manager->CreateOnceAnimation(YmEngine::getWinPoint(0.5f, 0.5f), armature, "Start"))
            fx->setLocalZOrder(50);
    } else if (type == "ShowPkg") {
        int id = command->GetInt(mArgKeys[1], 0);
        if (manager && !GameDataCenter::getInstance()->hasBuyPkg(id)) manager->PopPackage(id);
    } else if (type == "Tutorial") {
        DialogSeam::get()->ShowTutorial(command->GetInt(mArgKeys[1], 0));
    }
}

float LevelScriptRunner::GetProcess() const
{
    if (mTotalTime == 0.f) return 1.f;
    // Pause delays are waited but not counted, and delays may be negative: keep the bar in range.
    return std::clamp(mElapsed / mTotalTime, 0.f, 1.f);
}

void LevelScriptRunner::SetEnemyCount(int n)
{
    mEnemyCount = n;
    CheckEnemyCount();
}

void LevelScriptRunner::CheckEnemyCount()
{
    // Only WaitEnemies and Finished react to an empty field. Under any other status the zero goes
    // unanswered, which is why the code that ends a pause or enters one of these two calls this
    // again.
    if (mEnemyCount != 0) return;
    if (mStatus == WaitEnemies) {
        PopStatus();
    } else if (mStatus == Finished) {
        if (GameMainManager* manager = GameMainManager::getInstance()) manager->ShowGameWin(true);
    }
}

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
    // A second call during a timed pause replaces the time left instead of adding to it: with 3 s
    // left, PauseTime(1) leaves 1 s. Nothing more is pushed, so a single pop still ends the pause.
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
    GameMainManager* manager = GameMainManager::getInstance();
    if (manager && manager->mGameMode == EGameMode::Tutorial) return;
    // A timer set to zero or below turns the chests off; written this way, NaN does too.
    if (!(mChestTimer > 0.f)) return;
    mChestTimer -= dt;
    if (mChestTimer <= 0.f) {
        // The first chest comes after mChestTimer's initial 10 s, later ones after 15 s plus the
        // random part. Time counts only in Running updates, so holds delay chests as well.
        mChestTimer = 15.f + 5.f * engine::Random::random01();
        if (manager) manager->CreateRandomChest();
    }
}
