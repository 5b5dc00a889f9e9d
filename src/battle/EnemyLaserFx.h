#pragma once
// An enemy's laser: a start flare, a beam that flickers along its length and
// an end flare, on a node turned toward the target.
#include "framework/YmComponent.h"

namespace engine {
class Sprite;
}
namespace skeleton {
class Armature;
}

class EnemyLaserFx : public YmComponent {
public:
    YM_CREATE_FUNC(EnemyLaserFx)

    static constexpr const char* kBeamFile = "Other/EnemyLaser/Laser_1.png";
    static constexpr float kBeamHeight = 128.f;

    /// Builds the flares and the beam once (missing art leaves that piece out).
    void OnOwnerEnter() override;
    void ShowLaser();
    void HideLaser();
    /// length: from the node to the target (negative or NaN counts as 0); angle: the node's rotation.
    void UpdateLaser(float length, float angle);

    skeleton::Armature* mLaserStart = nullptr;
    skeleton::Armature* mLaserEnd = nullptr;
    engine::Sprite* mBeam = nullptr;

protected:
    EnemyLaserFx() = default;
    void SetUp();
    void SetPiecesVisible(bool visible);
    bool mSetUp = false;
};
