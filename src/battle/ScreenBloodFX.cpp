/*
 * Keeps a float alpha that moves with time, turns round once past a mark and is written to the
 * owner's opacity.
 */
#include "battle/ScreenBloodFX.h"

#include <cstdint>

void ScreenBloodFX::Update(float dt)
{
    if (mPulseDir == 0 || !getOwner()) return;
    // At speed 1 the alpha covers 255 steps in a second.
    mAlpha += static_cast<float>(mPulseDir) * dt * 255.f * mPulseSpeed;
    if (mAlpha > static_cast<float>(mAlphaMax))
        mPulseDir = -1;
    else if (mAlpha < static_cast<float>(mAlphaMin))
        mPulseDir = 1;
    getOwner()->setOpacity(static_cast<uint8_t>(static_cast<int>(mAlpha) & 0xFF));
}

// mAlpha is kept, so a new pulse carries on from the current value.
void ScreenBloodFX::SetPulse(int alphaMax, int alphaMin, int dir, float speed)
{
    mAlphaMax = alphaMax;
    mAlphaMin = alphaMin;
    mPulseDir = dir;
    mPulseSpeed = speed;
}
