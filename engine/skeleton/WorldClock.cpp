/*
 * Steps a plain list of unowned armature pointers from a scheduler callback and keeps that list
 * stable while it is walked: additions land past the end counted at the start, and removals leave
 * nulls that the outermost step sweeps out.
 */
#include "engine/skeleton/WorldClock.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"
#include "engine/skeleton/Armature.h"

namespace skeleton {

WorldClock& WorldClock::shared()
{
    static WorldClock* clock = new WorldClock(); // lives for the process
    return *clock;
}

void WorldClock::add(Armature* armature)
{
    mArmatures.push_back(armature);
}

void WorldClock::remove(Armature* armature)
{
    auto it = std::find(mArmatures.begin(), mArmatures.end(), armature);
    if (it == mArmatures.end()) return;
    // Erasing during a step would shift later entries under the running loop, so one would be
    // skipped and the last index would read past the end.
    if (mDepth > 0) {
        *it = nullptr;
        mHoles = true;
    } else {
        mArmatures.erase(it);
    }
}

size_t WorldClock::size() const
{
    return static_cast<size_t>(
        std::count_if(mArmatures.begin(), mArmatures.end(), [](Armature* a) { return a; }));
}

void WorldClock::advanceTime(float dt)
{
    const float step = dt * mTimeScale;
    // Armatures made during the step start next frame.
    const size_t count = mArmatures.size();
    ++mDepth;
    for (size_t i = 0; i < count; ++i) {
        Armature* a = mArmatures[i];
        if (a && a->isTicking()) a->advanceTime(step);
    }
    // A listener may start a nested step over the same list, so only the outermost one compacts
    // it: leaving depth 2 for 1 keeps the nulls.
    --mDepth;
    if (mDepth == 0 && mHoles) {
        mArmatures.erase(std::remove(mArmatures.begin(), mArmatures.end(), nullptr), mArmatures.end());
        mHoles = false;
    }
}

void WorldClock::ensureScheduled()
{
    engine::Scheduler* scheduler = engine::services::scheduler();
    if (!scheduler || scheduler->isUpdateScheduled(this)) return;
    // Right after the engine's own systems, so game updates see this frame's pose.
    scheduler->scheduleUpdate(this, engine::Scheduler::PRIORITY_SYSTEM + 1, false,
                              [this](float dt) { advanceTime(dt); });
}

} // namespace skeleton
