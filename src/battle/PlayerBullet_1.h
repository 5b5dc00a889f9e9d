#pragma once
// Straight bullet: flies at 1200 units/s and bursts on the first enemy whose
// box it enters.
#include "battle/PlayerBullet.h"

class PlayerBullet_1 : public PlayerBullet {
public:
    YM_CREATE_FUNC(PlayerBullet_1)

    void Start() override;
    using PlayerBullet::Update;
    void Update() override;
    AttackData GetAttack() override;

    static constexpr float kSpeed = 1200.f;

protected:
    PlayerBullet_1() = default;
};
