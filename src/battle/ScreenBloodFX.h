#pragma once
// The blood overlay's pulse: opacity swings between a low and a high mark
// while the ship's health is low; still (and hidden by its maker) otherwise.
#include "framework/YmComponent.h"

class ScreenBloodFX : public YmComponent {
public:
    YM_CREATE_FUNC(ScreenBloodFX)

    void Update(float dt) override;
    /// Pulses between alphaMin and alphaMax at speed; direction 0 stops it.
    void SetPulse(int alphaMax, int alphaMin, int dir, float speed);

    float mAlpha = 0.f;
    float mPulseSpeed = 1.f;
    int mPulseDir = 0;
    int mAlphaMax = 0;
    int mAlphaMin = 0;

protected:
    ScreenBloodFX() = default;
};
