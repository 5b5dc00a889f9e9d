/*
 * Builds an enemy's movement pattern and gives the patterns one shared step length, so record
 * speed and move scale are applied in one place.
 */
#include "battle/EnemyMotion.h"

#include "battle/EnemyLogic.h"
#include "battle/EnemyMotion_1.h"
#include "battle/EnemyMotion_2.h"
#include "battle/EnemyMotion_3.h"

EnemyMotion* EnemyMotion::CreateEnemyMotion(int pattern, EnemyLogic* enemy)
{
    switch (pattern) {
    case 1:
        return new EnemyMotion_1(enemy);
    case 2:
        return new EnemyMotion_2(enemy);
    case 3:
        return new EnemyMotion_3(enemy);
    // Null leaves the enemy without a motion object, so the caller has to test for it.
    default:
        return nullptr;
    }
}

float EnemyMotion::Step(float dt) const
{
    return static_cast<float>(mEnemy->mRecordSpeed) * dt * mEnemy->GetMoveScale();
}
