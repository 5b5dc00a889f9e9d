/*
 * Samples a timeline in three steps: frameAt finds the frame by binary search, progressAt turns
 * the time into eased progress, and lerp blends that frame's values with the next one's. Frames
 * must be sorted by start time, as the search depends on it. A progress of -1 means the frame's
 * own values are used unblended.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>

namespace skeleton {

namespace {

// With starts 0, 0.5 and 1, time 0.5 gives frame 1, since a frame owns its exact start.
template <class Frame> size_t frameAt(const std::vector<Frame>& frames, float time)
{
    // The last frame whose start is not after the time.
    auto it = std::upper_bound(frames.begin(), frames.end(), time,
                               [](float t, const Frame& f) { return t < f.time; });
    // A time before the first start also gets frame 0, which keeps the subtraction from wrapping
    // below zero.
    return it == frames.begin() ? 0 : static_cast<size_t>(it - frames.begin()) - 1;
}

// Progress from frame i to frame i+1, or -1 when frame i simply holds.
template <class Frame> float progressAt(const std::vector<Frame>& frames, size_t i, float time)
{
    const Frame& f = frames[i];
    // The last frame has no successor to read, and a zero duration would divide by zero below.
    if (i + 1 >= frames.size() || f.duration <= 0 || f.tween == TweenType::None) return -1;
    float t = (time - f.time) / f.duration;
    return applyTween(f.tween, std::min(1.f, std::max(0.f, t)));
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

float applyTween(TweenType tween, float t)
{
    // At t = 0.5 EaseIn gives 0.25 and EaseOut 0.75. EaseInOut joins two parabolas at 0.5, so 0.25
    // gives 0.125 and 0.75 gives 0.875.
    switch (tween) {
    case TweenType::None:
        return 0;
    case TweenType::EaseIn:
        return t * t;
    case TweenType::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case TweenType::EaseInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TweenType::Linear:
        break;
    }
    return t;
}

Transform sampleBoneTimeline(const BoneTimeline& timeline, float time)
{
    if (timeline.frames.empty()) return Transform();
    size_t i = frameAt(timeline.frames, time);
    const Transform& a = timeline.frames[i].offset;
    float p = progressAt(timeline.frames, i, time);
    if (p < 0) return a;
    const Transform& b = timeline.frames[i + 1].offset;
    Transform r;
    r.x = lerp(a.x, b.x, p);
    r.y = lerp(a.y, b.y, p);
    // Angles blend as plain numbers, so keys at 0 and 720 make two full turns, with 360 at
    // halfway.
    r.rotation = lerp(a.rotation, b.rotation, p);
    r.scaleX = lerp(a.scaleX, b.scaleX, p);
    r.scaleY = lerp(a.scaleY, b.scaleY, p);
    return r;
}

SlotSample sampleSlotTimeline(const SlotTimeline& timeline, float time)
{
    SlotSample s;
    if (timeline.frames.empty()) return s;
    size_t i = frameAt(timeline.frames, time);
    const SlotFrame& a = timeline.frames[i];
    s.displayIndex = a.displayIndex; // the display switches at key frames, never tweened
    s.color = a.color;
    float p = progressAt(timeline.frames, i, time);
    if (p < 0) return s;
    const ColorTransform& b = timeline.frames[i + 1].color;
    s.color.r = lerp(a.color.r, b.r, p);
    s.color.g = lerp(a.color.g, b.g, p);
    s.color.b = lerp(a.color.b, b.b, p);
    s.color.a = lerp(a.color.a, b.a, p);
    return s;
}

} // namespace skeleton
