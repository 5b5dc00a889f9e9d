#pragma once
// Runs a level script: a queue of commands, each fired when its delay has
// passed on the battle clock; holds while the field must be cleared; reports
// progress; spawns the random treasure chest; tells the manager of the win.
#include <deque>
#include <map>
#include <string>
#include <vector>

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

    /// Takes ownership of table (may be null) and fills the queue from it.
    void Init(OOFormArray* table);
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
    void FillWithArray(OOFormArray* table);

    EStatus GetStatus() const { return mStatus; }
    bool IsFinished() const { return mStatus == Finished; }

    const char* mArgKeys[4] = {"arg1", "arg2", "arg3", "arg4"};
    OOFormArray* mTable = nullptr;
    std::deque<LevelCommand*> mCommands;
    std::map<std::string, OOFormArray*> mGroups;
    float mElapsed = 0.f;
    float mNextTime = 0.f;
    float mTotalTime = 0.f;
    float mPauseLeft = 0.f;
    EStatus mStatus = NotStarted;
    std::deque<EStatus> mStatusStack;
    float mChestTimer = 10.f;
    int mEnemyCount = 0;

private:
    /// Groups being expanded, outermost first: a group met again inside itself is refused.
    std::vector<std::string> mGroupChain;
    void PopStatus();
};
