#pragma once
// The carrier: a rammer whose own death does not count for the level; killed,
// it releases its mBullet enemy and two larvae, which do.
#include "battle/EnemyLogic_1.h"

class EnemyLogic_3 : public EnemyLogic_1 {
public:
    YM_CREATE_FUNC(EnemyLogic_3)

    void OnKillDie() override;

    static constexpr int kLarvaID = 1001;

protected:
    EnemyLogic_3();
};
