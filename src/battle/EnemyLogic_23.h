#pragma once
// The titan: a laser gunner that, worn down to a fifth of its health, drops
// its beam and rams the ship.
#include "battle/EnemyLogic_11.h"

class EnemyLogic_23 : public EnemyLogic_11 {
public:
    YM_CREATE_FUNC(EnemyLogic_23)

    void OnStart() override;
    void OnUpdate() override;

    bool mRamming = false;

protected:
    EnemyLogic_23() = default;
};
