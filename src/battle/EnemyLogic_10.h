#pragma once
// The burst turret: each attack is mArg_1 shots, mArg_2 seconds apart.
#include "battle/EnemyLogic_5.h"

class EnemyLogic_10 : public EnemyLogic_5 {
public:
    YM_CREATE_FUNC(EnemyLogic_10)

    void EffectAttack() override;
    void OnKillDie() override;

    static constexpr float kFirstDelay = 0.05f;

protected:
    EnemyLogic_10() = default;
};
