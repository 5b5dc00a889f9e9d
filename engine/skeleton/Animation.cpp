/*
 * Runs the clips of one armature and mixes them into a pose. play() fades out the states on the
 * same layer and group, then appends a new or recycled state; advanceTime() moves the states on
 * and collects their events; computePose() samples them at their playheads without moving time. A
 * finished fade-out takes a state off the list and, while there is room, into a small spare pool.
 * Fade-out events raised inside play() have no receiver yet, so they wait in mPending for the next
 * advanceTime().
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Timeline.h"

namespace skeleton {

namespace {
// Enough for a clip fading out under the next one; more are simply freed.
constexpr size_t kMaxSpareStates = 4;
} // namespace

Animation::Animation(const ArmatureData* data) : mData(data) {}

AnimationState* Animation::play(const std::string& name, float fadeInTime, float duration, int playTimes,
                                int layer, const std::string& group)
{
    const AnimationData* clip = mData->findAnimation(name);
    if (!clip) return nullptr;
    float fade = fadeInTime < 0 ? clip->fadeInTime : fadeInTime;
    float length = duration < 0 ? clip->duration : duration;
    int times = playTimes < 0 ? clip->playTimes : playTimes;

    for (auto& s : mStates)
        if (s->getLayer() == layer && s->getGroup() == group) s->fadeOut(fade, &mPending);
    // With a zero fade the old states are done already and leave here, so they never blend with
    // the new clip.
    dropFadedOut();

    std::shared_ptr<AnimationState> state;
    for (auto it = mSpare.begin(); it != mSpare.end(); ++it) {
        // A count above one means mLast or an event record still holds the state, and restarting
        // it would change what that holder sees. The clip just cut off by a zero fade is still
        // mLast, so it becomes reusable one play later.
        if (it->use_count() != 1) continue;
        state = std::move(*it);
        mSpare.erase(it);
        break;
    }
    if (state)
        state->restart(clip, fade, length, times, layer, group);
    else
        state = std::make_shared<AnimationState>(clip, fade, length, times, layer, group);
    mLast = std::move(state);
    mStates.push_back(mLast);
    mPoseStale = true;
    return mLast.get();
}

void Animation::stop()
{
    for (auto& s : mStates)
        s->stop();
}

void Animation::dropFadedOut()
{
    // Compacts in place: with A, B, C and B faded out, C moves to index 1 and kept ends at 2. The
    // resize then frees the tail, including done states the pool had no room for.
    size_t kept = 0;
    for (size_t i = 0; i < mStates.size(); ++i) {
        if (!mStates[i]->isFadeOutDone()) {
            if (kept != i) mStates[kept] = std::move(mStates[i]);
            ++kept;
        } else if (mSpare.size() < kMaxSpareStates) {
            mSpare.push_back(std::move(mStates[i]));
        }
    }
    mStates.resize(kept);
}

void Animation::clear()
{
    for (auto& s : mStates)
        if (mSpare.size() < kMaxSpareStates) mSpare.push_back(std::move(s));
    mStates.clear();
    // mLast and the pending records also hold states; releasing them lets the spares reach a use
    // count of one.
    mLast.reset();
    mPending.clear();
    mPoseStale = true;
}

bool Animation::isPlaying() const
{
    return mLast && mLast->isPlaying();
}

bool Animation::isComplete() const
{
    return mLast && mLast->isComplete();
}

AnimationState* Animation::getState(const std::string& name) const
{
    // Newest first, so a replayed clip is found rather than its older copy still fading out.
    for (auto it = mStates.rbegin(); it != mStates.rend(); ++it)
        if ((*it)->getName() == name) return it->get();
    return nullptr;
}

std::vector<std::string> Animation::getAnimationNames() const
{
    std::vector<std::string> names;
    for (const AnimationData& a : mData->animations)
        names.push_back(a.name);
    return names;
}

void Animation::advanceTime(float dt, std::vector<AnimationEventRecord>* events)
{
    if (events) {
        events->insert(events->end(), mPending.begin(), mPending.end());
    }
    // Cleared even without a receiver, so old fade-outs don't surface in a later call.
    mPending.clear();
    float step = dt * mTimeScale;
    // States never call out while advancing, so the list holds still here.
    for (size_t i = 0; i < mStates.size(); ++i)
        mStates[i]->advance(step, events);
    dropFadedOut();
}

void Animation::computePose(Pose& pose) const
{
    mPoseStale = false;
    const size_t nb = mData->bones.size(), ns = mData->slots.size();
    // Starts from the rest pose, which is the whole result when no state is left.
    pose.bones.assign(nb, Transform());
    pose.slotDisplay.resize(ns);
    pose.slotColor.resize(ns);
    pose.slotAnimated.assign(ns, 0);
    for (size_t i = 0; i < ns; ++i) {
        pose.slotDisplay[i] = mData->slots[i].displayIndex;
        pose.slotColor[i] = mData->slots[i].color;
    }
    if (mStates.empty()) return;

    // Weighted sums of the offsets; scale is summed as (scale - 1).
    thread_local std::vector<float> weight;
    thread_local std::vector<float> slotWeight;
    weight.assign(nb, 0.f);
    // Below any real weight, so the first clip with keys for a slot takes it.
    slotWeight.assign(ns, -1.f);
    for (size_t i = 0; i < nb; ++i)
        pose.bones[i].scaleX = pose.bones[i].scaleY = 0;
    for (const auto& s : mStates) {
        float w = s->getWeight();
        if (w <= 0) continue;
        float t = s->getCurrentTime();
        const AnimationData* clip = s->getData();
        for (const BoneTimeline& tl : clip->boneTimelines) {
            Transform o = sampleBoneTimeline(tl, t);
            Transform& p = pose.bones[static_cast<size_t>(tl.bone)];
            p.x += o.x * w;
            p.y += o.y * w;
            p.rotation += o.rotation * w;
            p.scaleX += (o.scaleX - 1) * w;
            p.scaleY += (o.scaleY - 1) * w;
            weight[static_cast<size_t>(tl.bone)] += w;
        }
        // Displays and colours come from the heaviest clip (the later one on a tie).
        for (const SlotTimeline& tl : clip->slotTimelines) {
            size_t si = static_cast<size_t>(tl.slot);
            if (w < slotWeight[si]) continue;
            SlotSample smp = sampleSlotTimeline(tl, t);
            pose.slotDisplay[si] = smp.displayIndex;
            pose.slotColor[si] = smp.color;
            pose.slotAnimated[si] = 1;
            slotWeight[si] = w;
        }
    }
    for (size_t i = 0; i < nb; ++i) {
        Transform& p = pose.bones[i];
        // Sums are normalised only above a total weight of 1. Offsets 10 at weight 1 and 4 at
        // weight 0.5 sum to 12, and 12 / 1.5 gives 8. A single clip at 0.5 stays at half its
        // offset, which is how a fade-in grows out of the rest pose.
        if (weight[i] > 1) {
            float k = 1 / weight[i];
            p.x *= k;
            p.y *= k;
            p.rotation *= k;
            p.scaleX *= k;
            p.scaleY *= k;
        }
        p.scaleX += 1;
        p.scaleY += 1;
    }
}

} // namespace skeleton
