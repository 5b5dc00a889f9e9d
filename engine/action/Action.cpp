#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target)
{
    mOriginalTarget = mTarget = target;
}

void Action::stop()
{
    mTarget = nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    mDuration = std::max(0.f, duration);
    mElapsed = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0;
}

void ActionInterval::step(float dt)
{
    // Every step counts its dt, so an action of duration d ends after d seconds of frames.
    mElapsed += dt;
    float t = mDuration > 0.f ? std::min(1.f, std::max(0.f, mElapsed / mDuration)) : 1.f;
    update(t);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float)
{
    mDone = true;
    update(1.f);
}

} // namespace engine
