/*
 * Tracks one playing clip: its playhead, its fade weight and the events it passes. advance() first
 * updates the fade, then moves the playhead and walks the loops crossed, emitting frame events and
 * loop ends in order. mTime runs on across loops, and getCurrentTime() folds it back into the
 * clip. A state ends by completing its plays, where it holds the last pose, or by finishing a
 * fade-out, after which advance() does nothing.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

namespace {
// A huge step (a stalled frame, a tiny looping clip) replays at most this many
// loops of events; the loop count still advances by all of them.
constexpr long kMaxLoopsPerStep = 64;
// Shorter clips play as single poses; longer single steps are clamped, so loop
// indexes stay far inside the range of a long.
constexpr double kMinDuration = 1e-4;
constexpr double kMaxStep = 1e6;
// A forever loop's playhead is rebased past this many loops to keep precision.
constexpr double kRebaseLoops = 1e6;
} // namespace

const char* eventTypeName(EventType type)
{
    switch (type) {
    case EventType::Start:
        return "start";
    case EventType::Complete:
        return "complete";
    case EventType::LoopComplete:
        return "loopComplete";
    case EventType::FadeIn:
        return "fadeIn";
    case EventType::FadeOut:
        return "fadeOut";
    case EventType::FadeInComplete:
        return "fadeInComplete";
    case EventType::FadeOutComplete:
        return "fadeOutComplete";
    case EventType::AnimationFrameEvent:
        return "animationFrameEvent";
    case EventType::BoneFrameEvent:
        return "boneFrameEvent";
    case EventType::Sound:
        return "sound";
    }
    return "";
}

AnimationState::AnimationState(const AnimationData* data, float fadeInTime, float duration, int playTimes,
                               int layer, const std::string& group)
    : mData(data), mLayer(layer), mGroup(group), mPlayTimes(playTimes < 0 ? 0 : playTimes)
{
    // A 2 s clip asked to last 0.5 s gets a time scale of 4; getTotalTime() divides back to 0.5.
    if (duration > 0 && data->duration > 0)
        mTimeScale = data->duration / std::max<float>(duration, kMinDuration);
    if (fadeInTime > 0) {
        mFade = Fade::In;
        mFadeTotal = fadeInTime;
        mWeight = 0;
    }
}

void AnimationState::restart(const AnimationData* data, float fadeInTime, float duration, int playTimes,
                             int layer, const std::string& group)
{
    // The base's assignment keeps this object's own weak reference, so shared_from_this stays valid.
    *this = AnimationState(data, fadeInTime, duration, playTimes, layer, group);
}

float AnimationState::getTotalTime() const
{
    return mTimeScale > 0 ? mData->duration / mTimeScale : mData->duration;
}

float AnimationState::getCurrentTime() const
{
    double d = mData->duration;
    if (d <= 0) return 0;
    // A finished clip sits on a loop boundary, where fmod would give 0 and show the first pose
    // instead of the last.
    if (mComplete) return static_cast<float>(d);
    return static_cast<float>(std::fmod(mTime, d));
}

void AnimationState::emit(std::vector<AnimationEventRecord>* events, EventType type, const FrameEventData* ev)
{
    if (!events) return;
    // Needs a shared_ptr owner. The record shares ownership of the state, but ev points into the
    // clip data, which must outlive the record.
    events->push_back(AnimationEventRecord{type, shared_from_this(), ev});
}

void AnimationState::fadeOut(float time, std::vector<AnimationEventRecord>* events)
{
    // A second call leaves a running fade-out on its first timing.
    if (mFade == Fade::Out || mFadeOutDone) return;
    // Fading starts from the current weight, so a clip caught halfway through its fade-in doesn't
    // jump to full: from 0.6 over 0.3 s, it is at 0.4 after 0.1 s.
    mFadeFrom = mWeight;
    mFade = Fade::Out;
    mFadeTime = 0;
    mFadeTotal = time;
    if (time <= 0) {
        mWeight = 0;
        mFadeOutDone = true;
        return;
    }
    emit(events, EventType::FadeOut);
}

void AnimationState::advance(float dt, std::vector<AnimationEventRecord>* events)
{
    if (mFadeOutDone) return;
    if (!(dt > 0)) dt = 0; // NaN and negative steps do nothing

    // Start waits for the first advance, so it reaches the caller's event list ahead of the
    // state's frame events.
    bool first = !mStarted;
    if (first) {
        mStarted = true;
        emit(events, EventType::Start);
        if (mFade == Fade::In) emit(events, EventType::FadeIn);
    }

    if (mFade == Fade::In) {
        // Fades run on dt without the clip's own time scale, so stretching a clip doesn't stretch
        // its fade.
        mFadeTime += dt;
        mWeight = std::min(1.f, mFadeTime / mFadeTotal);
        if (mWeight >= 1) {
            mFade = Fade::None;
            emit(events, EventType::FadeInComplete);
        }
    } else if (mFade == Fade::Out) {
        mFadeTime += dt;
        mWeight = mFadeFrom * std::max(0.f, 1 - mFadeTime / mFadeTotal);
        if (mFadeTime >= mFadeTotal) {
            mWeight = 0;
            mFadeOutDone = true;
            emit(events, EventType::FadeOutComplete);
            return;
        }
    }

    bool hold =
        mStopped || mComplete || (mFade == Fade::In && mPauseFadeIn) || (mFade == Fade::Out && mPauseFadeOut);
    // A held state still goes through its first advance with a zero step, so events keyed at time
    // 0 fire.
    if (hold && !first) return;
    double step = hold ? 0.0 : std::min(kMaxStep, static_cast<double>(dt) * mTimeScale);
    if (!(step >= 0)) step = 0;

    const double d = mData->duration;
    if (d < kMinDuration) {
        // A single pose: its events fire once, and a counted clip completes at once.
        if (first)
            for (const FrameEventData& ev : mData->events)
                emit(events,
                     ev.kind == FrameEventKind::Bone    ? EventType::BoneFrameEvent
                     : ev.kind == FrameEventKind::Sound ? EventType::Sound
                                                        : EventType::AnimationFrameEvent,
                     &ev);
        if (mPlayTimes > 0 && !mComplete && !hold) {
            mCurrentPlayTimes = mPlayTimes;
            mComplete = true;
            emit(events, EventType::Complete);
        }
        return;
    }

    double prev = mTime;
    double cur = mTime + step;
    if (mPlayTimes > 0) cur = std::min(cur, d * mPlayTimes);
    long kA = static_cast<long>(std::floor(prev / d));
    long kB = static_cast<long>(std::floor(cur / d));
    // At the very end cur / d equals the play count, one past the last loop: two plays of a 1 s
    // clip end at 2, and kB drops to 1.
    if (mPlayTimes > 0) kB = std::min<long>(kB, mPlayTimes - 1);
    if (kB - kA > kMaxLoopsPerStep) {
        // From loop 0 to loop 100, kA jumps to 36. prev moves along, so events of the skipped
        // loops stay silent while the play count includes them.
        kA = kB - kMaxLoopsPerStep;
        mCurrentPlayTimes = static_cast<int>(std::min<long>(mLoopBase + kA, INT32_MAX));
        prev = kA * d;
        first = false;
    }
    for (long k = kA; k <= kB; ++k) {
        for (const FrameEventData& ev : mData->events) {
            double at = k * d + ev.time;
            // The window excludes prev and includes cur, so a key hit exactly fires once across
            // two steps; only the first advance includes its start. With a 1 s clip going from 0.9
            // to 1.2, a key at 0.95 fires in loop 0, then LoopComplete, then a key at 0.1 in loop
            // 1.
            if ((at > prev || (first && at >= prev)) && at <= cur)
                emit(events,
                     ev.kind == FrameEventKind::Bone    ? EventType::BoneFrameEvent
                     : ev.kind == FrameEventKind::Sound ? EventType::Sound
                                                        : EventType::AnimationFrameEvent,
                     &ev);
        }
        double boundary = (k + 1) * d;
        if (boundary > prev && boundary <= cur) {
            mCurrentPlayTimes = static_cast<int>(std::min<long>(mLoopBase + k + 1, INT32_MAX));
            if (mPlayTimes > 0 && k + 1 >= mPlayTimes) {
                mComplete = true;
                mTime = cur;
                emit(events, EventType::Complete);
                // Leaving here keeps keys at the start of a further loop from firing.
                return;
            }
            emit(events, EventType::LoopComplete);
        }
    }
    mTime = cur;
    if (mPlayTimes == 0 && mTime > d * kRebaseLoops) {
        long whole = static_cast<long>(std::floor(mTime / d));
        // Whole loops move into mLoopBase, so play counts carry on and the position within the
        // clip stays put. Counted clips are left alone because their end is tested against k.
        mLoopBase += whole;
        mTime -= whole * d;
    }
}

} // namespace skeleton
