#pragma once
// The ship's face bubble: shows one face for two seconds (popping when the
// face changes), then takes the bubble off the ship, keeping it for reuse.
#include "framework/YmComponent.h"

namespace engine {
class Sprite;
}

class FaceAnimation : public YmComponent {
public:
    YM_CREATE_FUNC(FaceAnimation)
    ~FaceAnimation() override;

    static constexpr float kShowTime = 2.f;

    /// Face kind ("Other/Face/BiaoQing_%d.png"): 1 coin, 2 item, 3 hit, 4 destroyed.
    void ShowFace(int kind);
    /// Removes the bubble's node from its parent (kept).
    void HideFace();
    void Update(float dt) override;

    int mFaceKind = 1;
    float mFaceTime = 0.f;
    engine::Sprite* mFaceSprite = nullptr; ///< child of the bubble; retained

protected:
    FaceAnimation() = default;
};
