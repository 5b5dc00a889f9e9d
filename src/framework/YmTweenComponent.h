#pragma once
// A looping rotation or ping-pong move described entirely by the arguments
// of a scene file; starts once, in Start.
#include "framework/YmComponent.h"

class YmTweenComponent : public YmComponent {
public:
    YM_CREATE_FUNC(YmTweenComponent)

    /// "tweenType" TweenRotation (style Loop, else once) or TweenPosition (style PingPong only).
    void Start() override;

protected:
    YmTweenComponent() = default;
};
