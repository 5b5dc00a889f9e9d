#pragma once
// Piercing bullet: flies at 800 units/s and hurts every enemy within its
// radius once, until it leaves the field.
#include <vector>

#include "battle/PlayerBullet.h"

class EnemyLogic;

class PlayerBullet_2 : public PlayerBullet {
public:
    YM_CREATE_FUNC(PlayerBullet_2)

    void Start() override;
    using PlayerBullet::Update;
    void Update() override;
    AttackData GetAttack() override;
    bool HasAttackEnemy(int battleID) const;

    static constexpr float kSpeed = 800.f;

    std::vector<int> mHitIDs;

protected:
    /// Reused for the range query of every frame.
    std::vector<EnemyLogic*> mInRange;

    PlayerBullet_2() = default;
};
