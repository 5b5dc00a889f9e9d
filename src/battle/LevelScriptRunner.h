#pragma once
// Runs a level script: a queue of commands, each fired when its delay has
// passed on the battle clock; holds while the field must be cleared; reports
// progress; spawns the random treasure chest; tells the battle of the win.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BattleFlow;
class BattleSpawner;
class LevelCommand;
class OOFormArray;

class LevelScriptRunner {
public:
    enum EStatus {
        NotStarted = 0,
        Running = 1,
        ForcePaused = 2,
        WaitEnemies = 3,
        TimePaused = 4,
        Finished = 5,
        Finishing = 6,
    };

    LevelScriptRunner();
    ~LevelScriptRunner();
    LevelScriptRunner(const LevelScriptRunner&) = delete;
    LevelScriptRunner& operator=(const LevelScriptRunner&) = delete;

    /// More enemies than this in one row cannot be honoured: the row is refused.
    static constexpr int kMaxEnemiesPerRow = 1000;
    /// Enemies made in one frame at most; the rest of a row follow in the next frames.
    static constexpr int kMaxSpawnsPerFrame = 50;
    /// The longest delay a row may ask for, in seconds.
    static constexpr double kMaxDelay = 3600.0;

    /// The commands a script row may name; a row naming any other is dropped.
    static std::vector<std::string> CommandNames();
    /// The main script of a level name ("Level_12"), as the battle reads it.
    static std::string ScriptPath(const std::string& levelName);
    /// Why the level cannot be played (its number is negative, its script is missing, has no command
    /// or has refused rows), or "" when it can. Each reason is logged once, naming the file.
    static std::string CheckLevel(int level);

    /// The battle its rows spawn into and whose end it calls; without one (a check of a level, the
    /// editor) enemy and effect rows do nothing.
    void SetBattle(BattleSpawner* spawner, BattleFlow* flow)
    {
        mSpawner = spawner;
        mFlow = flow;
    }

    /// Takes table (may be null) and fills the queue from it.
    void Init(std::unique_ptr<OOFormArray> table);
    /// Reads the level's script (ScriptPath) and fills the queue; a missing script is a problem.
    void InitLevel(const std::string& levelName);
    /// The first reason the loaded script cannot be played, or "".
    std::string WhyUnplayable() const;
    /// Starts the clock when there is something to run.
    void Start();
    /// dt already scaled by the battle's time scale.
    void Update(float dt);
    /// Elapsed over total delay, in [0, 1]; 1 when the script has no delays.
    float GetProcess() const;
    /// Enemies on the field (listed plus those made and not yet listed); checks for the end of a hold.
    void SetEnemyCount(int n);
    void CheckEnemyCount();
    void ForcePause();
    void ForceResume();
    void PauseTime(float seconds);
    void RunNextCommand();
    void RunCommand(LevelCommand* command);
    /// The group table of name, loaded once (null when the file is missing).
    OOFormArray* GetGroupArray(const std::string& name);
    void UpdateRandomChest(float dt);

    void FillCommandQueue();
    /// file names the table in the lines that refuse its rows (line = row + 1).
    void FillWithArray(OOFormArray* table, const std::string& file = "");

    EStatus GetStatus() const { return mStatus; }
    bool IsFinished() const { return mStatus == Finished; }

    const char* mArgKeys[4] = {"arg1", "arg2", "arg3", "arg4"};
    std::unique_ptr<OOFormArray> mTable;
    std::deque<std::unique_ptr<LevelCommand>> mCommands;
    /// Group tables by name, loaded once; null for a missing file.
    std::map<std::string, std::unique_ptr<OOFormArray>> mGroups;
    float mElapsed = 0.f;
    float mNextTime = 0.f;
    float mTotalTime = 0.f;
    float mPauseLeft = 0.f;
    EStatus mStatus = NotStarted;
    std::deque<EStatus> mStatusStack;
    float mChestTimer = 10.f;
    int mEnemyCount = 0;
    /// Rows refused at load, each naming its file and line; a script with any is not played.
    std::vector<std::string> mProblems;

private:
    struct PendingSpawn {
        int id;
        int left;
        bool placed; ///< arg4 was given
        int y;
    };
    /// What rows ran but could not make this frame (kMaxSpawnsPerFrame), oldest first.
    std::deque<PendingSpawn> mPendingSpawns;
    int mSpawnedThisFrame = 0;
    std::string mScriptFile;
    BattleSpawner* mSpawner = nullptr; ///< not owned
    BattleFlow* mFlow = nullptr;       ///< not owned
    void Spawn(PendingSpawn& spawn);
    void SpawnPending();
    /// Checks a timed row; false (with a problem noted) when it cannot be honoured.
    bool CheckRow(const LevelCommand& command, const std::string& file, int row);
    void Refuse(const std::string& file, int row, const std::string& why);
    /// Groups being expanded, outermost first: a group met again inside itself is refused.
    std::vector<std::string> mGroupChain;
    void PopStatus();
};
