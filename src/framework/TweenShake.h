#pragma once
// Shakes a node around where it stood when the action started, the amplitude
// growing from nothing to full strength; puts it back when stopped.
#include "engine/action/ActionInterval.h"
#include "engine/core/Geometry.h"

class TweenShake : public engine::ActionInterval {
public:
    static TweenShake* create(float duration, float strength);
    static TweenShake* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    TweenShake() = default;
    engine::Vec2 mStartPosition;
    float mStrengthX = 0.f;
    float mStrengthY = 0.f;
};
