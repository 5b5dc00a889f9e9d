/*
 * Plays an interval action on a reshaped clock: the wrapper takes over the inner duration, counts
 * the time itself and hands the inner action a remapped t through update(). The inner step() is
 * not used here, while starts and stops are passed on so that both share one target.
 */
#include "engine/action/ActionEase.h"

#include <cmath>

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action, float rate)
{
    if (!action) return false;
    initWithDuration(action->getDuration());
    action->retain();
    mInner = action;
    mRate = rate;
    return true;
}

ActionEase::~ActionEase()
{
    if (mInner) mInner->release();
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // Pins the end at exactly 1, so the inner action lands on its final value whatever pow()
    // rounds to.
    mInner->update(t >= 1.f ? 1.f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* a = new EaseIn();
    if (!a->initWithAction(action, rate)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
float EaseIn::ease(float t) const
{
    return std::pow(t, mRate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    auto* a = new EaseOut();
    if (!a->initWithAction(action, rate)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
float EaseOut::ease(float t) const
{
    return std::pow(t, 1.f / mRate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    auto* a = new EaseInOut();
    if (!a->initWithAction(action, rate)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
float EaseInOut::ease(float t) const
{
    t *= 2.f;
    // With rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875.
    if (t < 1.f) return 0.5f * std::pow(t, mRate);
    return 1.f - 0.5f * std::pow(2.f - t, mRate);
}

} // namespace engine
