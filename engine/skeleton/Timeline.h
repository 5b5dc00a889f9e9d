#pragma once
// Sampling of key-frame timelines at a time: the frame holding the time is
// tweened toward the next one; past the last frame its value holds.
#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

/// Eased progress for t in 0..1 (None holds at 0 until the next frame).
float applyTween(TweenType tween, float t);

Transform sampleBoneTimeline(const BoneTimeline& timeline, float time);

struct SlotSample {
    int displayIndex = 0;
    ColorTransform color;
};
SlotSample sampleSlotTimeline(const SlotTimeline& timeline, float time);

} // namespace skeleton
