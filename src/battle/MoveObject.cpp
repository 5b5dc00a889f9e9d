/*
 * Moves the owner node, either by direct steps or by a stored speed that MotionUpdate integrates
 * once per call. Every move goes through the owner's position, so without an owner nothing moves
 * and distance and direction read 0. SetMotion must come first, as MotionUpdate does nothing until
 * the motion is on.
 */
#include "battle/MoveObject.h"

#include <cmath>

using engine::Vec2;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
} // namespace

void MoveObject::SetPosition(const Vec2& point)
{
    if (mOwner) mOwner->setPosition(point);
}

void MoveObject::SetPositionX(float x)
{
    if (mOwner) mOwner->setPositionX(x);
}

void MoveObject::SetPositionY(float y)
{
    if (mOwner) mOwner->setPositionY(y);
}

void MoveObject::AddPosition(const Vec2& offset)
{
    if (mOwner) mOwner->setPosition(mOwner->getPosition() + offset);
}

void MoveObject::AddPositionX(float dx)
{
    if (mOwner) mOwner->setPositionX(mOwner->getPositionX() + dx);
}

void MoveObject::AddPositionY(float dy)
{
    if (mOwner) mOwner->setPositionY(mOwner->getPositionY() + dy);
}

void MoveObject::SetMotion(float speedX, float speedY, float accelY)
{
    mSpeedX = speedX;
    mSpeedY = speedY;
    mAccelY = accelY;
    mMotionOn = true;
}

void MoveObject::MotionUpdate(float dt, float scale)
{
    if (!mMotionOn) return;
    const float t = dt * scale;
    // Uses the speed from before this step's acceleration: at speed 400, acceleration -2000 and t
    // = 0.1, the node rises 40 and the speed then becomes 200.
    AddPosition(Vec2(mSpeedX * t, mSpeedY * t));
    mSpeedY += mAccelY * t;
}

void MoveObject::MoveDirection(float angle, float distance)
{
    const float a = angle * kDegToRad;
    AddPosition(Vec2(std::cos(a) * distance, std::sin(a) * distance));
}

float MoveObject::DistanceToPoint(const Vec2& point) const
{
    return mOwner ? mOwner->getPosition().distance(point) : 0.f;
}

void MoveObject::MoveToPoint(const Vec2& point, float step)
{
    if (!mOwner) return;
    const Vec2 d = point - mOwner->getPosition();
    const float len = d.length();
    // A step of zero or less never moves; only a positive step can land.
    if (len > step) {
        // Scales the offset to the step's length: 10 away with step 4 covers 0.4 of it. Here len
        // exceeds a positive step, so the division is never by zero.
        if (step > 0.f) AddPosition(d * (step / len));
    } else {
        SetPosition(point);
    }
}

float MoveObject::DirectionToPoint(const Vec2& point) const
{
    if (!mOwner) return 0.f;
    const Vec2 d = point - mOwner->getPosition();
    // atan2 keeps the quadrant and accepts d.x = 0; results run from -180 to 180, with straight up
    // at 90.
    return std::atan2(d.y, d.x) * kRadToDeg;
}
