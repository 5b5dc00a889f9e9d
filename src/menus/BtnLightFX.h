#pragma once
// A looping light over a button: the armature "RollBtnFX" playing "Idle",
// added to its own node on the first frame.
#include "framework/YmComponent.h"

class BtnLightFX : public YmComponent {
public:
    YM_CREATE_FUNC(BtnLightFX)

    void Start() override;

    /// The light added by Start, or null (its animation data is missing); not owning.
    engine::Node* mLight = nullptr;

protected:
    BtnLightFX() = default;
};
