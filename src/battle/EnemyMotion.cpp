/*
 * Scales speed to one frame: 300 at dt 0.02 and move scale 0.5 gives 3 units.
 */
#include "battle/EnemyMotion.h"

#include "battle/EnemyLogic.h"

float EnemyMotion::Step(float dt) const
{
    return static_cast<float>(mEnemy->mRecordSpeed) * dt * mEnemy->GetMoveScale();
}
