#pragma once
// The one clock that advances every armature each frame. It hooks itself into
// the director's scheduler (ahead of game updates) when the first armature is
// made, and again after a director reset.
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace skeleton {

class Armature;

class WorldClock : public engine::Ref {
public:
    static WorldClock& shared();

    /// Armatures join when made and leave when destroyed (not retained).
    void add(Armature* armature);
    void remove(Armature* armature);
    size_t size() const;

    /// Advances each ticking armature by dt * time scale. Armatures made or
    /// destroyed by listeners during the step are handled safely.
    void advanceTime(float dt);
    void setTimeScale(float scale) { mTimeScale = scale > 0 ? scale : 0; }
    float getTimeScale() const { return mTimeScale; }

    /// Schedules advanceTime on the director's scheduler unless already there.
    void ensureScheduled();

private:
    WorldClock() = default;
    std::vector<Armature*> mArmatures; ///< null marks a slot freed during a step
    int mDepth = 0;
    bool mHoles = false;
    float mTimeScale = 1;
};

} // namespace skeleton
