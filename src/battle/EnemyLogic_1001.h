#pragma once
// The larva a carrier releases when it is killed: a small rammer.
#include "battle/EnemyLogic_1.h"

class EnemyLogic_1001 : public EnemyLogic_1 {
public:
    YM_CREATE_FUNC(EnemyLogic_1001)

protected:
    EnemyLogic_1001() = default;
};
