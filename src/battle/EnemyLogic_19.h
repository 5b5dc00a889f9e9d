#pragma once
// The queen: a laser gunner that, once worn down to a fifth of its health,
// calls a drone every 5 seconds.
#include "battle/EnemyLogic_11.h"

class EnemyLogic_19 : public EnemyLogic_11 {
public:
    YM_CREATE_FUNC(EnemyLogic_19)

    void OnStart() override;
    void OnUpdate() override;

    static constexpr int kDroneID = 6;
    static constexpr float kSummonEvery = 5.f;

    float mSummonTimer = 0.f;

protected:
    EnemyLogic_19() = default;
};
