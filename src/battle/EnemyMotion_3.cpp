/*
 * Sends an enemy to one random point after another; the frame that finds it within 5 units only
 * picks the next target and does not move it.
 */
#include "battle/EnemyMotion_3.h"

#include "battle/EnemyLogic.h"
#include "engine/core/Random.h"

void EnemyMotion_3::Start()
{
    PickTarget();
}

void EnemyMotion_3::PickTarget()
{
    const float u = engine::Random::random01();
    const float v = engine::Random::random01();
    mMoveTarget = engine::Vec2(500.f + 500.f * u, 100.f + 400.f * v);
}

void EnemyMotion_3::Update(float dt)
{
    if (mEnemy->DistanceToPoint(mMoveTarget) > 5.f)
        mEnemy->MoveToPoint(mMoveTarget, Step(dt));
    else
        PickTarget();
}
