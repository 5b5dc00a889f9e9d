/*
 * Decides from the settle time, a finished flag and the frame number whether a press may act.
 */
#include "battle_ui/DialogButtonGate.h"

#include "engine/app/Director.h"

void DialogButtonGate::Open(float settleSeconds)
{
    mSettleLeft = settleSeconds;
    mFinished = false;
    mPressed = false;
}

void DialogButtonGate::Advance(float dt)
{
    if (mSettleLeft > 0.f) mSettleLeft -= dt;
}

bool DialogButtonGate::TryPress()
{
    if (mFinished || !IsSettled()) return false;
    const uint64_t frame = engine::Director::getInstance()->getTotalFrames();
    // mPressed tells whether mPressFrame was set since Open; a leftover frame number alone proves
    // nothing.
    if (mPressed && mPressFrame == frame) return false;
    mPressed = true;
    mPressFrame = frame;
    return true;
}
