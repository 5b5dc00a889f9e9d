#pragma once
// The gunner: idles for mMoveTime, then fires its mBullet shot from its
// muzzle every mAttackSpeed seconds.
#include "battle/EnemyLogic.h"

class EnemyLogic_5 : public EnemyLogic {
public:
    YM_CREATE_FUNC(EnemyLogic_5)

    void OnStart() override;
    void OnUpdate() override;
    void EffectAttack() override;

    /// Counts the idle time down; true once it is over.
    bool UpdateIdle();
    /// Counts to the next attack and runs EffectAttack when it is due.
    void UpdateAttack();
    /// One shot: enemy mBullet at the muzzle.
    void Shoot();

    float mIdleTime = 0.f;
    float mAttackTimer = 0.f;

protected:
    EnemyLogic_5() = default;
};
