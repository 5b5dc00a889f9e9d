#pragma once
// Per-frame updates and timed callbacks. Updates run in ascending priority,
// in order of scheduling within one priority; paused targets are skipped;
// one global time scale multiplies every dt (the action manager included).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Scheduler {
public:
    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    /// Priority of engine systems (the action manager) that run before everything.
    static constexpr int PRIORITY_SYSTEM = INT32_MIN;

    Scheduler();
    ~Scheduler();

    /// One update per frame for target (not retained; unschedule before it dies).
    /// Scheduling a target again at the same priority changes nothing (it keeps its place
    /// and callback); at another priority it is replaced at the end of that one. paused applies
    /// only to a target the scheduler does not know yet; a known one keeps its state.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    /// A keyed callback every interval seconds (0: every frame), run repeat+1 times
    /// (REPEAT_FOREVER: forever), first after delay. The same key and target replaces it.
    void schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    /// Forever, every interval seconds.
    void schedule(std::function<void(float)> callback, Ref* target, float interval, bool paused,
                  const std::string& key)
    {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;
    /// Removes the update and every keyed callback of target.
    void unscheduleAllForTarget(Ref* target);
    /// Removes everything (tests and director reset).
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    /// 0 freezes time; negative or NaN counts as 0.
    void setTimeScale(float scale) { mTimeScale = scale >= 0.f ? scale : 0.f; }
    float getTimeScale() const { return mTimeScale; }

    /// Advances one frame by dt * time scale.
    void update(float dt);

private:
    struct TargetState {
        bool paused = false;
    };
    struct UpdateEntry {
        TargetState* state; ///< node of mTargets; valid while not removed
        Ref* target;
        int priority;
        uint64_t seq;
        std::function<void(float)> callback;
        bool removed = false;
    };
    struct Timer {
        TargetState* state;
        Ref* target;
        std::string key;
        std::function<void(float)> callback;
        float interval, delay, elapsed = 0.f;
        unsigned repeat, timesRun = 0;
        bool started = false;
        bool removed = false;
    };
    TargetState* stateFor(Ref* target, bool paused);
    void fire(Timer* timer, float dt);
    void insertUpdate(UpdateEntry* entry);
    void sweep();

    using UpdateMap = std::unordered_map<Ref*, UpdateEntry*>;
    using TargetMap = std::unordered_map<Ref*, TargetState>;
    /// Removes it from the map, keeping the map's node for the next target.
    void forgetUpdate(UpdateMap::iterator it);
    void forgetTarget(TargetMap::iterator it);

    std::vector<UpdateEntry*> mUpdates; ///< sorted by (priority, seq)
    UpdateMap mUpdateByTarget;
    std::vector<Timer*> mTimers;
    TargetMap mTargets;
    std::vector<UpdateEntry*> mPendingUpdates; ///< scheduled while updating
    // Battle objects are scheduled, paused and dropped every frame: their entries and map nodes are kept
    // for the next ones rather than freed and allocated again.
    std::vector<UpdateEntry*> mSpareUpdates;
    std::vector<UpdateMap::node_type> mSpareUpdateNodes;
    std::vector<TargetMap::node_type> mSpareTargetNodes;
    uint64_t mSeq = 0;
    float mTimeScale = 1.f;
    bool mUpdating = false;
    bool mNeedsSweep = false;
};

} // namespace engine
