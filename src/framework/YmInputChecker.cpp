#include "framework/YmInputChecker.h"

#include "engine/app/Director.h"
#include "framework/YmInput.h"

void YmInputChecker::onAdd()
{
    mPressing = false;
    mTap = ETap::None;
    YmComponent::onAdd();
}

void YmInputChecker::QueueTap()
{
    mTap = ETap::Queued;
    mTapFrame = engine::Director::getInstance()->getTotalFrames();
}

void YmInputChecker::Update(float)
{
    // A press under way while this node was away (left the scene, or paused)
    // missed its release: it ends as a cancelled click (a pressed look is
    // undone, nothing is sent) rather than being finished by a later,
    // unrelated lift of the finger.
    const uint64_t frame = engine::Director::getInstance()->getTotalFrames();
    const bool stale = mPressing && frame > mLastUpdateFrame + 1;
    mLastUpdateFrame = frame;
    if (stale) {
        mPressing = false;
        OnCancelClick();
    }
    if (mTap != ETap::None) {
        const ETap stage = mTap;
        const bool due = frame <= mTapFrame + 1;
        mTap = ETap::None;
        mTapFrame = frame;
        if (stage == ETap::Queued && due) {
            mTap = ETap::Pressed;
            OnPress();
            return;
        }
        if (stage == ETap::Pressed) {
            if (due) {
                OnClick();
                return;
            }
            OnCancelClick();
        }
    }

    YmInput* input = YmInput::getInstance();
    if (!input) return;
    if (mPressing) {
        if (!input->getMouseButtonUp(0)) return;
        int distance = static_cast<int>(input->position.distance(mPressPos));
        mPressing = false;
        if (distance > kClickSlop)
            OnCancelClick();
        else
            OnClick();
        return;
    }
    if (!input->getMouseButtonDown(0)) return;
    if (input->getTouchNode() != mOwner) return;
    mPressPos = input->position;
    mPressing = true;
    OnPress();
}

void YmInputChecker::LetGo()
{
    if (!mPressing) return;
    mPressing = false;
    OnCancelClick();
}
