#pragma once
// Base of everything that moves on the battlefield: direct steps, steps toward
// a point or along a direction, and a simple velocity-and-gravity motion. All
// positions are in the owner node's parent coordinates.
#include "engine/core/Geometry.h"
#include "framework/YmComponent.h"

class MoveObject : public YmComponent {
public:
    YM_CREATE_FUNC(MoveObject)

    void SetPosition(const engine::Vec2& point);
    void SetPositionX(float x);
    void SetPositionY(float y);
    void AddPosition(const engine::Vec2& offset);
    void AddPositionX(float dx);
    void AddPositionY(float dy);

    /// Sets the velocity motion and turns it on.
    void SetMotion(float speedX, float speedY, float accelY);
    /// Position first (by speed), then the vertical speed (by acceleration); nothing while the motion is off.
    void MotionUpdate(float dt, float scale);
    /// Moves distance along angle (degrees, counter-clockwise from +x).
    void MoveDirection(float angle, float distance);
    float DistanceToPoint(const engine::Vec2& point) const;
    /// One step of at most step toward point; lands on it when nearer than the step.
    void MoveToPoint(const engine::Vec2& point, float step);
    /// Degrees, counter-clockwise from +x; 0 for the node's own position.
    float DirectionToPoint(const engine::Vec2& point) const;

    bool mMotionOn = false;
    float mSpeedX = 0.f;
    float mSpeedY = 0.f;
    float mAccelY = 0.f;

protected:
    MoveObject() = default;
};
