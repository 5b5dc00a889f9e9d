/*
 * Reads the two scales and the duration in Start, then turns press, click and cancelled click into
 * scale tweens of the owner while the component is enabled.
 */
#include "framework/YmButtonScale.h"

#include "framework/YmTween.h"

void YmButtonScale::Start()
{
    // Start runs ahead of the first Update, so this is read before a press can start a tween.
    if (mOwner) mNormalScale = engine::Size(mOwner->getScaleX(), mOwner->getScaleY());
    if (hasArg("pressed")) mPressedScale = engine::SizeFromString(args("pressed").asString());
    if (hasArg("duration")) mDuration = args("duration").asFloat();
}

void YmButtonScale::OnPress()
{
    if (isEnabled()) YmTween::scaleTo(mOwner, mDuration, mPressedScale);
}

void YmButtonScale::OnClick()
{
    if (isEnabled()) YmTween::scaleTo(mOwner, mDuration, mNormalScale);
}

void YmButtonScale::OnCancelClick()
{
    if (isEnabled()) YmTween::scaleTo(mOwner, mDuration, mNormalScale);
}
