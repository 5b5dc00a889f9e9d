/*
 * Moves an enemy left until its x is 800 or less, then straight to its attack point, raising its
 * speed factor every frame.
 */
#include "battle/EnemyMotion_1.h"

#include "battle/EnemyLogic.h"

bool EnemyMotion_1::HasMotionEnd()
{
    return mEnemy->DistanceToPoint(mEnemy->mAttackPoint) <= kArrive;
}

void EnemyMotion_1::Update(float dt)
{
    mEnemy->mSpeedFactor += 2.f * dt * mEnemy->getTimeScale();
    const float step = Step(dt);
    if (mEnemy->posX() > kEntryX)
        mEnemy->AddPositionX(-step);
    else if (mEnemy->DistanceToPoint(mEnemy->mAttackPoint) > kArrive)
        mEnemy->MoveToPoint(mEnemy->mAttackPoint, step);
}
