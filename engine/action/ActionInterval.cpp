#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class T> T* finish(T* action)
{
    action->autorelease();
    return action;
}
} // namespace

// --- MoveTo / MoveBy -----------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->mEnd = position;
    return finish(a);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The start is read here, not in create(), so a MoveTo inside a Sequence leaves from where the
    // earlier actions put the node.
    mStart = target->getPosition();
    mDelta = mEnd - mStart;
}

void MoveTo::update(float t)
{
    // The last update sets mEnd itself, since mStart + mDelta can miss it by a rounding error.
    if (mTarget) mTarget->setPosition(t >= 1.f ? mEnd : mStart + mDelta * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->mDelta = delta;
    return finish(a);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // mDelta stays as given and only mStart is renewed, so a repeated MoveBy adds up: a delta of
    // 10 run twice from 0 ends at 20.
    mStart = target->getPosition();
}

void MoveBy::update(float t)
{
    if (mTarget) mTarget->setPosition(mStart + mDelta * t);
}

// --- ScaleTo / ScaleBy ---------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy)
{
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->mEndX = sx;
    a->mEndY = sy;
    return finish(a);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!mTarget) return;
    if (t >= 1.f) {
        mTarget->setScale(mEndX, mEndY);
    } else {
        mTarget->setScale(mStartX + (mEndX - mStartX) * t, mStartY + (mEndY - mStartY) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->mByX = sx;
    a->mByY = sy;
    return finish(a);
}

void ScaleBy::startWithTarget(Node* target)
{
    // The base call must come first: it fills mStartX and mStartY, from which the end is derived.
    // A start scale of 2 with factor 1.5 ends at 3, and a second run ends at 4.5.
    ScaleTo::startWithTarget(target);
    mEndX = mStartX * mByX;
    mEndY = mStartY * mByY;
}

// --- RotateTo / RotateBy -------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->mDst = degrees;
    return finish(a);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Start from the current angle folded into (-360, 360) and turn at most half a circle.
    mStart = std::fmod(target->getRotation(), 360.f);
    mDiff = mDst - mStart;
    // From 350 to 10 the difference is -340, which becomes +20, so the node turns through 360 and
    // ends at 370, the same direction as 10.
    if (mDiff > 180.f) mDiff -= 360.f;
    if (mDiff < -180.f) mDiff += 360.f;
}

void RotateTo::update(float t)
{
    if (mTarget) mTarget->setRotation(mStart + mDiff * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->mDelta = deltaDegrees;
    return finish(a);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The angle is not folded here, so a delta above 360 makes full turns.
    mStart = target->getRotation();
}

void RotateBy::update(float t)
{
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

// --- fades and delay -----------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->mTo = opacity;
    return finish(a);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFrom = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!mTarget) return;
    float value = mFrom + (static_cast<float>(mTo) - mFrom) * t;
    // Halfway from 255 to 0 the value is 127.5, which rounds to 128; the clamp keeps the cast
    // within uint8_t.
    mTarget->setOpacity(static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, value)))));
}

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed: the fade begins at the opacity the node has at the start, so an
    // opaque node shows no change.
    a->mTo = 255;
    return finish(a);
}

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->mTo = 0;
    return finish(a);
}

DelayTime* DelayTime::create(float duration)
{
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return finish(a);
}

// --- ActionComposite -----------------------------------------------------------

std::vector<FiniteTimeAction*> ActionComposite::collect(FiniteTimeAction* first, va_list args)
{
    std::vector<FiniteTimeAction*> list;
    list.reserve(8); // one allocation for the lists the game writes, instead of one per doubling
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*))
        list.push_back(a);
    return list;
}

bool ActionComposite::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) return false;
    for (FiniteTimeAction* a : actions)
        if (!a) return false;
    mActions.reserve(mActions.size() + actions.size());
    for (FiniteTimeAction* a : actions) {
        a->retain();
        mActions.push_back(a);
    }
    initWithDuration(durationOf());
    return true;
}

ActionComposite::~ActionComposite()
{
    for (FiniteTimeAction* a : mActions)
        a->release();
}

// --- Sequence ------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createWith<Sequence>(actions);
}

Sequence* Sequence::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collect(first, args);
    va_end(args);
    return create(list);
}

float Sequence::durationOf()
{
    float total = 0.f;
    mStarts.reserve(mActions.size());
    for (FiniteTimeAction* a : mActions) {
        mStarts.push_back(total);
        total += a->getDuration();
    }
    return total;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    mCurrentStarted = false;
}

void Sequence::update(float t)
{
    float time = t * mDuration;
    // Finish every action whose end has passed (in order, so callbacks keep their place), then advance the
    // current one.
    while (mCurrent < mActions.size() && mTarget) {
        FiniteTimeAction* a = mActions[mCurrent];
        float d = a->getDuration();
        // A child starts only when its turn comes, so it reads the node state its predecessors
        // left.
        if (!mCurrentStarted) {
            a->startWithTarget(mTarget);
            mCurrentStarted = true;
        }
        // At t = 1 everything left is finished whatever the times say, so rounding cannot leave
        // the last action open. Below that, one long frame can still finish several actions in
        // this loop.
        if (t >= 1.f || time >= mStarts[mCurrent] + d) {
            a->update(1.f);
            if (!mTarget) return; // the update stopped this sequence (and a with it)
            a->stop();
            ++mCurrent;
            mCurrentStarted = false;
            continue;
        }
        a->update(d > 0.f ? (time - mStarts[mCurrent]) / d : 1.f);
        break;
    }
}

void Sequence::stop()
{
    // Children before mCurrent were already stopped by update() and later ones have not started,
    // so at most this one needs it.
    if (mCurrentStarted && mCurrent < mActions.size()) mActions[mCurrent]->stop();
    mCurrentStarted = false;
    ActionInterval::stop();
}

// --- Spawn ---------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createWith<Spawn>(actions);
}

Spawn* Spawn::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collect(first, args);
    va_end(args);
    return create(list);
}

float Spawn::durationOf()
{
    float longest = 0.f;
    for (FiniteTimeAction* a : mActions)
        longest = std::max(longest, a->getDuration());
    return longest;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFinished.assign(mActions.size(), false);
    for (FiniteTimeAction* a : mActions)
        a->startWithTarget(target);
}

void Spawn::update(float t)
{
    float time = t * mDuration;
    for (size_t i = 0; i < mActions.size() && mTarget; ++i) {
        if (mFinished[i]) continue;
        FiniteTimeAction* a = mActions[i];
        float d = a->getDuration();
        // With durations 1 and 2, t = 0.5 is time 1: the first child gets 1 and finishes, the
        // second gets 0.5. A zero-length child gets 1 on its first update, which avoids dividing
        // by 0.
        float local = (t >= 1.f || d <= 0.f) ? 1.f : std::min(1.f, time / d);
        a->update(local);
        if (!mTarget) return; // stopped from inside the update
        if (local >= 1.f) {
            mFinished[i] = true;
            a->stop();
        }
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < mActions.size(); ++i)
        if (i < mFinished.size() && !mFinished[i]) {
            // Marked before the call, so a stop() that re-enters here does not stop the child
            // twice.
            mFinished[i] = true;
            mActions[i]->stop();
        }
    ActionInterval::stop();
}

// --- Repeat / RepeatForever ----------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action || times == 0) return nullptr;
    auto* a = new Repeat();
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    action->retain();
    a->mInner = action;
    a->mTimes = times;
    return finish(a);
}

Repeat::~Repeat()
{
    if (mInner) mInner->release();
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    mInner->startWithTarget(target);
    mInnerRunning = true;
}

void Repeat::update(float t)
{
    float d = mInner->getDuration();
    // Counts the rounds due so far: 3 times at t = 0.5 gives 1.5, so the loop completes one round
    // and the second then gets 0.5. A zero-length body runs all its rounds in one update.
    float cycles = (t >= 1.f || d <= 0.f) ? static_cast<float>(mTimes) : t * static_cast<float>(mTimes);
    while (mCompleted < mTimes && static_cast<float>(mCompleted + 1) <= cycles && mTarget) {
        // The first round was started by startWithTarget(); later ones start here, so a relative
        // body such as MoveBy continues from the present state.
        if (!mInnerRunning) {
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
        mInner->update(1.f);
        if (!mTarget) return; // stopped from inside the update
        mInner->stop();
        mInnerRunning = false;
        ++mCompleted;
    }
    if (mCompleted < mTimes && mTarget) {
        if (!mInnerRunning) {
            mInner->startWithTarget(mTarget);
            mInnerRunning = true;
        }
        mInner->update(cycles - static_cast<float>(mCompleted));
    }
}

void Repeat::stop()
{
    if (mInnerRunning) mInner->stop();
    mInnerRunning = false;
    ActionInterval::stop();
}

// The result is a plain Action without a duration, so it cannot be placed in a Sequence, Spawn or
// Repeat, which take FiniteTimeAction.
RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) return nullptr;
    auto* a = new RepeatForever();
    action->retain();
    a->mInner = action;
    return finish(a);
}

RepeatForever::~RepeatForever()
{
    if (mInner) mInner->release();
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    if (!mTarget) return;
    mInner->step(dt);
    // If the step stopped this action, stop() has already ended the body, and it must not be
    // restarted.
    if (!mInner->isDone() || !mTarget) return;
    float d = mInner->getDuration();
    if (d <= 0.f) {
        // A zero-length body would spin forever in one frame: once per frame instead.
        mInner->stop();
        mInner->startWithTarget(mTarget);
        return;
    }
    // Carry the excess time into the next round so loops do not drift.
    float excess = mInner->getElapsed() - d;
    // A body of 1 s with 2.5 s elapsed has an excess of 1.5, folded to 0.5, so a single extra step
    // is enough.
    if (excess > d) excess = std::fmod(excess, d);
    mInner->stop();
    mInner->startWithTarget(mTarget);
    mInner->step(excess);
}

void RepeatForever::stop()
{
    // The body has a null target when it is not running, which keeps it from being stopped twice.
    if (mInner->getTarget()) mInner->stop();
    Action::stop();
}

} // namespace engine
