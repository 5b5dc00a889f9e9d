#pragma once
// The animation controller of one armature: plays clips by name on layers and
// groups, fades, scales time and blends the playing clips into a pose.
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

/// The blended result of the playing clips, one entry per bone and per slot.
struct Pose {
    std::vector<Transform> bones; ///< offsets: x, y, rotation added; scale multiplies
    std::vector<int> slotDisplay; ///< display index per slot
    std::vector<ColorTransform> slotColor;
    std::vector<uint8_t> slotAnimated; ///< 1 where a clip has keys for the slot
};

class Animation {
public:
    /// The data must outlive the controller (the armature keeps it alive).
    explicit Animation(const ArmatureData* data);

    /// Plays a clip; -1 for fade-in (seconds), duration (seconds) or play count takes the
    /// clip's own value (play count 0 loops forever). The clips playing on the same layer
    /// and group fade out over the fade-in time. Null when the clip does not exist.
    AnimationState* play(const std::string& name, float fadeInTime = -1, float duration = -1,
                         int playTimes = -1, int layer = 0, const std::string& group = "");
    /// Holds every clip where it is; play() starts again.
    void stop();
    /// Drops every clip; the armature returns to its rest pose.
    void clear();

    /// True while the last played clip advances.
    bool isPlaying() const;
    bool isComplete() const;
    /// Negative and NaN scales stop time.
    void setTimeScale(float scale) { mTimeScale = scale > 0 ? scale : 0; }
    float getTimeScale() const { return mTimeScale; }

    /// The clip played last (null before the first play or after clear()).
    AnimationState* getLastAnimationState() const { return mLast.get(); }
    AnimationState* getState(const std::string& name) const;
    const std::vector<std::shared_ptr<AnimationState>>& getStates() const { return mStates; }
    bool hasAnimation(const std::string& name) const { return mData->findAnimation(name) != nullptr; }
    std::vector<std::string> getAnimationNames() const;

    /// Advances every clip by dt * time scale; events go to `events` (fade-outs started
    /// by play() since the last advance come first).
    void advanceTime(float dt, std::vector<AnimationEventRecord>* events);
    /// Blends the clips' samples at their playheads into `pose` (sized here).
    void computePose(Pose& pose) const;
    /// True when play(), stop() or clear() changed the clips since the last computePose.
    bool isPoseStale() const { return mPoseStale; }

private:
    const ArmatureData* mData;
    /// Moves the faded-out states from mStates to mSpare (order of the rest kept).
    void dropFadedOut();

    std::vector<std::shared_ptr<AnimationState>> mStates; ///< in order of play
    /// Dropped states kept for the next play (an armature replays often); one is
    /// reused only when nothing else holds it (no event record, no mLast).
    std::vector<std::shared_ptr<AnimationState>> mSpare;
    std::shared_ptr<AnimationState> mLast;
    std::vector<AnimationEventRecord> mPending;
    float mTimeScale = 1;
    mutable bool mPoseStale = true;
};

} // namespace skeleton
