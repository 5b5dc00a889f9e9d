#pragma once
// Pressed feedback: scales the button to its pressed scale while held and
// back to its normal scale on release.
#include "engine/core/Geometry.h"
#include "framework/YmInputChecker.h"

class YmButtonScale : public YmInputChecker {
public:
    YM_CREATE_FUNC(YmButtonScale)

    /// Normal scale = the owner's scale now; "pressed" {sx,sy} and "duration" from the arguments.
    void Start() override;
    void OnPress() override;
    void OnClick() override;
    void OnCancelClick() override;

    engine::Size mNormalScale{1.f, 1.f};
    engine::Size mPressedScale;
    float mDuration = 0.f;

protected:
    YmButtonScale() = default;
};
