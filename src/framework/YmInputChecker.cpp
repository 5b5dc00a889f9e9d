#include "framework/YmInputChecker.h"

#include "framework/YmInput.h"

void YmInputChecker::onAdd()
{
    mPressing = false;
    YmComponent::onAdd();
}

void YmInputChecker::Update(float)
{
    YmInput* input = YmInput::getInstance();
    if (!input)
        return;
    if (mPressing) {
        if (!input->getMouseButtonUp(0))
            return;
        int distance = static_cast<int>(input->position.distance(mPressPos));
        mPressing = false;
        if (distance > kClickSlop)
            OnCancelClick();
        else
            OnClick();
        return;
    }
    if (!input->getMouseButtonDown(0))
        return;
    if (input->getTouchNode() != mOwner)
        return;
    mPressPos = input->position;
    mPressing = true;
    OnPress();
}
