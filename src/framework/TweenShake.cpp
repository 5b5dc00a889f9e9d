/*
 * Moves a node by a fresh random offset on each update, the reach growing with t. Offsets are
 * added to the position saved in startWithTarget, so they never add up, and stop writes that
 * position back.
 */
#include "framework/TweenShake.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

TweenShake* TweenShake::create(float duration, float strength)
{
    return createWithStrength(duration, strength, strength);
}

TweenShake* TweenShake::createWithStrength(float duration, float strengthX, float strengthY)
{
    // Holds the action until initialisation succeeds, so a refused duration frees it and gives
    // null.
    std::unique_ptr<TweenShake> action(new TweenShake());
    if (!action->initWithDuration(duration, strengthX, strengthY)) return nullptr;
    action->autorelease();
    return action.release();
}

bool TweenShake::initWithDuration(float duration, float strengthX, float strengthY)
{
    if (!engine::ActionInterval::initWithDuration(duration)) return false;
    mStrengthX = strengthX;
    mStrengthY = strengthY;
    return true;
}

void TweenShake::startWithTarget(engine::Node* target)
{
    engine::ActionInterval::startWithTarget(target);
    mStartPosition = target->getPosition();
}

void TweenShake::update(float t)
{
    if (!mTarget) return;
    float r1 = engine::Random::random01();
    float r2 = engine::Random::random01();
    // Maps r from 0..1 to -strength..strength, then scales by t: r = 0.75, strength 10 and t = 0.5
    // give (15 - 10) * 0.5 = 2.5.
    engine::Vec2 offset((r1 * 2.f * mStrengthX - mStrengthX) * t, (r2 * 2.f * mStrengthY - mStrengthY) * t);
    mTarget->setPosition(mStartPosition + offset);
}

void TweenShake::stop()
{
    if (mTarget) mTarget->setPosition(mStartPosition);
    engine::ActionInterval::stop();
}
