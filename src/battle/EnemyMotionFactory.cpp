/*
 * Turns a pattern number into a motion tied to the given enemy. The caller owns the result and
 * must allow for null.
 */
#include "battle/EnemyMotion.h"

#include "battle/EnemyMotion_1.h"
#include "battle/EnemyMotion_2.h"
#include "battle/EnemyMotion_3.h"

std::unique_ptr<EnemyMotion> EnemyMotion::CreateEnemyMotion(int pattern, EnemyLogic* enemy)
{
    switch (pattern) {
    case 1:
        return std::make_unique<EnemyMotion_1>(enemy);
    case 2:
        return std::make_unique<EnemyMotion_2>(enemy);
    case 3:
        return std::make_unique<EnemyMotion_3>(enemy);
    default:
        return nullptr;
    }
}
