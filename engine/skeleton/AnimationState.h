#pragma once
// One playing clip: its playhead, loop count, fade weight and the events its
// advance produces. Owned by the Animation controller through shared_ptr so
// that queued events may keep a state alive after the controller drops it.
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

enum class EventType : uint8_t {
    Start,
    Complete,
    LoopComplete,
    FadeIn,
    FadeOut,
    FadeInComplete,
    FadeOutComplete,
    AnimationFrameEvent,
    BoneFrameEvent,
    Sound
};
/// The listener name of an event type ("start", "loopComplete", ...).
const char* eventTypeName(EventType type);

class AnimationState;

/// An event produced while advancing, dispatched once the pose is updated.
struct AnimationEventRecord {
    EventType type;
    std::shared_ptr<AnimationState> state;
    const FrameEventData* frameEvent = nullptr; ///< for frame, bone and sound events
};

class AnimationState : public std::enable_shared_from_this<AnimationState> {
public:
    enum class Fade : uint8_t { None, In, Out };

    /// duration <= 0 keeps the clip's own length; playTimes 0 loops forever.
    AnimationState(const AnimationData* data, float fadeInTime, float duration, int playTimes, int layer,
                   const std::string& group);

    /// Starts over as a state made with these arguments (every field as new), so a
    /// controller can keep dropped states instead of allocating one per play.
    void restart(const AnimationData* data, float fadeInTime, float duration, int playTimes, int layer,
                 const std::string& group);

    const std::string& getName() const { return mData->name; }
    const AnimationData* getData() const { return mData; }
    int getLayer() const { return mLayer; }
    const std::string& getGroup() const { return mGroup; }

    /// Advancing and not complete, not stopped.
    bool isPlaying() const { return !mComplete && !mStopped; }
    bool isComplete() const { return mComplete; }
    /// Loops finished so far.
    int getCurrentPlayTimes() const { return mCurrentPlayTimes; }
    /// 0: forever.
    int getPlayTimes() const { return mPlayTimes; }
    /// Length of one play in seconds at this state's speed.
    float getTotalTime() const;
    /// Playhead within the current loop, in clip seconds.
    float getCurrentTime() const;
    float getWeight() const { return mWeight; }
    Fade getFadeState() const { return mFade; }
    /// Speed of this clip alone (set from the requested duration).
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale > 0 ? scale : 0; }

    /// Holds the playhead (the pose stays) until play() restarts something.
    void stop() { mStopped = true; }
    void resume() { mStopped = false; }
    /// Begins fading out over `time` seconds (0 drops the weight at once).
    void fadeOut(float time, std::vector<AnimationEventRecord>* events);
    /// Fully faded out: the controller drops it.
    bool isFadeOutDone() const { return mFadeOutDone; }

    /// While fading, the playhead holds (in and out); on by default.
    bool mPauseFadeIn = true;
    bool mPauseFadeOut = true;

    /// Advances by dt seconds (already scaled by the controller), appending events.
    void advance(float dt, std::vector<AnimationEventRecord>* events);

private:
    void emit(std::vector<AnimationEventRecord>* events, EventType type, const FrameEventData* ev = nullptr);

    const AnimationData* mData;
    int mLayer;
    std::string mGroup;
    int mPlayTimes;
    float mTimeScale = 1;
    double mTime = 0; ///< clip seconds since the start, across loops
    int mCurrentPlayTimes = 0;
    long mLoopBase = 0; ///< loops dropped from mTime when a forever loop is rebased
    bool mStarted = false, mComplete = false, mStopped = false;
    Fade mFade = Fade::None;
    float mFadeTime = 0, mFadeTotal = 0, mFadeFrom = 1;
    float mWeight = 1;
    bool mFadeOutDone = false;
};

} // namespace skeleton
