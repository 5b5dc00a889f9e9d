#pragma once
// Lobbed bullet: flies to its aim point at 800 units/s, ignoring what it
// passes, and bursts there with area damage.
#include <vector>

#include "battle/PlayerBullet.h"

class EnemyLogic;

class PlayerBullet_3 : public PlayerBullet {
public:
    YM_CREATE_FUNC(PlayerBullet_3)

    void Start() override;
    using PlayerBullet::Update;
    void Update() override;

    static constexpr float kSpeed = 800.f;
    static constexpr float kArriveDistance = 5.f;

protected:
    /// Reused for the range query of every frame.
    std::vector<EnemyLogic*> mInRange;

    PlayerBullet_3() = default;
};
