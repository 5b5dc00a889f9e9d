#pragma once
// The phantom: a gunner that turns nearly invisible, and untouchable, for
// every other 5 seconds.
#include "battle/EnemyLogic_5.h"

class EnemyLogic_15 : public EnemyLogic_5 {
public:
    YM_CREATE_FUNC(EnemyLogic_15)

    bool canAttack() override;
    void OnStart() override;
    void OnUpdate() override;

    static constexpr float kPhase = 5.f;
    static constexpr int kShownOpacity = 250;
    static constexpr int kCloakedOpacity = 50;

    float mPhaseTimer = 0.f;
    bool mCloaked = false;

protected:
    EnemyLogic_15() = default;
};
