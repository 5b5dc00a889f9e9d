#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

// Removed entries are only marked; sweep() frees them at the start and end of
// an update, so callbacks may unschedule anything and mass removal stays linear.

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    for (UpdateEntry* e : mUpdates)
        delete e;
    for (UpdateEntry* e : mPendingUpdates)
        delete e;
    for (Timer* t : mTimers)
        delete t;
    for (UpdateEntry* e : mSpareUpdates)
        delete e;
}

void Scheduler::forgetUpdate(UpdateMap::iterator it)
{
    mSpareUpdateNodes.push_back(mUpdateByTarget.extract(it));
}

void Scheduler::forgetTarget(TargetMap::iterator it)
{
    mSpareTargetNodes.push_back(mTargets.extract(it));
}

void Scheduler::insertUpdate(UpdateEntry* entry)
{
    auto pos = std::upper_bound(
        mUpdates.begin(), mUpdates.end(), entry, [](const UpdateEntry* a, const UpdateEntry* b) {
            return a->priority < b->priority || (a->priority == b->priority && a->seq < b->seq);
        });
    mUpdates.insert(pos, entry);
}

Scheduler::TargetState* Scheduler::stateFor(Ref* target, bool paused)
{
    // Node-based map: the state's address survives rehashing.
    auto it = mTargets.find(target);
    if (it != mTargets.end()) return &it->second;
    if (mSpareTargetNodes.empty()) return &mTargets.emplace(target, TargetState{paused}).first->second;
    TargetMap::node_type node = std::move(mSpareTargetNodes.back());
    mSpareTargetNodes.pop_back();
    node.key() = target;
    node.mapped() = TargetState{paused};
    return &mTargets.insert(std::move(node)).position->second;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (!target || !callback) return;
    // Same priority again (a node entering once more): nothing changes, it keeps its
    // place. The callback is kept too: it may be the one running right now.
    auto existing = mUpdateByTarget.find(target);
    if (existing != mUpdateByTarget.end() && existing->second->priority == priority) return;
    unscheduleUpdate(target);
    UpdateEntry* entry = nullptr;
    if (mSpareUpdates.empty()) {
        entry = new UpdateEntry{stateFor(target, paused), target, priority, mSeq++, std::move(callback)};
    } else {
        entry = mSpareUpdates.back();
        mSpareUpdates.pop_back();
        *entry = UpdateEntry{stateFor(target, paused), target, priority, mSeq++, std::move(callback)};
    }
    if (mSpareUpdateNodes.empty()) {
        mUpdateByTarget[target] = entry;
    } else {
        UpdateMap::node_type node = std::move(mSpareUpdateNodes.back());
        mSpareUpdateNodes.pop_back();
        node.key() = target;
        node.mapped() = entry;
        mUpdateByTarget.insert(std::move(node));
    }
    // Joining mid-frame: it starts running next frame.
    if (mUpdating) {
        mPendingUpdates.push_back(entry);
    } else {
        insertUpdate(entry);
    }
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    auto it = mUpdateByTarget.find(target);
    if (it == mUpdateByTarget.end()) return;
    it->second->removed = true;
    forgetUpdate(it);
    mNeedsSweep = true;
}

bool Scheduler::isUpdateScheduled(Ref* target) const
{
    return mUpdateByTarget.count(target) != 0;
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback) return;
    unschedule(key, target);
    auto* timer =
        new Timer{stateFor(target, paused), target, key,   std::move(callback), std::max(0.f, interval),
                  std::max(0.f, delay),     0.f,    repeat};
    // Without a delay the first call comes after one interval (or next frame).
    timer->started = timer->delay <= 0.f;
    mTimers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    for (Timer* t : mTimers) {
        if (!t->removed && t->target == target && t->key == key) {
            t->removed = true;
            mNeedsSweep = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const
{
    for (const Timer* t : mTimers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    unscheduleUpdate(target);
    for (Timer* t : mTimers) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            mNeedsSweep = true;
        }
    }
    auto it = mTargets.find(target);
    if (it != mTargets.end()) forgetTarget(it);
}

void Scheduler::unscheduleAll()
{
    for (UpdateEntry* e : mUpdates)
        e->removed = true;
    for (UpdateEntry* e : mPendingUpdates)
        e->removed = true;
    for (Timer* t : mTimers)
        t->removed = true;
    mUpdateByTarget.clear();
    mTargets.clear();
    mNeedsSweep = true;
    if (!mUpdating) sweep(); // free the captures now, not at some later frame
}

void Scheduler::pauseTarget(Ref* target)
{
    stateFor(target, true)->paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    auto it = mTargets.find(target);
    if (it != mTargets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const
{
    auto it = mTargets.find(target);
    return it != mTargets.end() && it->second.paused;
}

void Scheduler::sweep()
{
    if (!mNeedsSweep) return;
    mNeedsSweep = false;
    // Unlink first, destroy after: a callback's captures may release a node whose
    // destructor comes back here to unschedule itself.
    std::vector<UpdateEntry*> deadUpdates;
    std::vector<Timer*> deadTimers;
    auto unlinkUpdates = [&](std::vector<UpdateEntry*>& list) {
        size_t out = 0;
        for (UpdateEntry* e : list) {
            if (e->removed) {
                deadUpdates.push_back(e);
            } else {
                list[out++] = e;
            }
        }
        list.resize(out);
    };
    unlinkUpdates(mUpdates);
    unlinkUpdates(mPendingUpdates);
    size_t out = 0;
    for (Timer* t : mTimers) {
        if (t->removed) {
            deadTimers.push_back(t);
        } else {
            mTimers[out++] = t;
        }
    }
    mTimers.resize(out);
    // Dropping a callback may release what it holds (and come back here); the emptied entry waits for the
    // next update scheduled.
    for (UpdateEntry* e : deadUpdates) {
        e->callback = nullptr;
        mSpareUpdates.push_back(e);
    }
    for (Timer* t : deadTimers)
        delete t;
}

void Scheduler::fire(Timer* t, float dt)
{
    ++t->timesRun;
    if (t->repeat != REPEAT_FOREVER && t->timesRun > t->repeat) {
        t->removed = true; // its last call; freed at the next sweep
        mNeedsSweep = true;
    }
    t->callback(dt);
}

void Scheduler::update(float dt)
{
    dt *= mTimeScale;
    sweep();
    mUpdating = true;

    // Per-frame updates: the list is stable during the walk (new entries wait in mPendingUpdates).
    for (size_t i = 0; i < mUpdates.size(); ++i) {
        UpdateEntry* e = mUpdates[i];
        if (e->removed || e->state->paused) continue;
        e->callback(dt);
    }

    // Timers added during this walk are appended and run from the next frame.
    size_t timerCount = mTimers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = mTimers[i];
        if (t->removed || t->state->paused) continue;
        t->elapsed += dt;
        if (!t->started) {
            if (t->elapsed < t->delay) continue;
            t->started = true;
            t->elapsed -= t->delay;
            // The first call reports the time since scheduling.
            fire(t, t->delay + t->elapsed);
            continue;
        }
        if (t->interval <= 0.f) {
            t->elapsed = 0;
            fire(t, dt);
            continue;
        }
        // A long frame fires once per interval it covered, unless a call stops or pauses it.
        while (!t->removed && !t->state->paused && t->elapsed >= t->interval) {
            t->elapsed -= t->interval;
            fire(t, t->interval);
        }
    }

    mUpdating = false;
    std::vector<UpdateEntry*> pending;
    pending.swap(mPendingUpdates);
    for (UpdateEntry* e : pending) {
        if (e->removed) {
            mNeedsSweep = true;
            mUpdates.push_back(e); // unlinked and freed by the sweep below
        } else {
            insertUpdate(e);
        }
    }
    sweep();
}

} // namespace engine
