#include "battle/EnemyMotion_2.h"

#include <cmath>

#include "battle/EnemyLogic.h"

bool EnemyMotion_2::HasMotionEnd()
{
    return mEnemy->mAttackPoint.x > mEnemy->posX();
}

void EnemyMotion_2::Start()
{
    mStartY = mEnemy->posY();
}

void EnemyMotion_2::Update(float dt)
{
    if (mEnemy->GetMoveScale() <= 0.f) return;
    const float x = mEnemy->posX() - Step(dt);
    const int speed = mEnemy->mRecordSpeed;
    // The wave's length follows the speed; a still enemy has no wave to follow.
    const float wave = speed != 0 ? 50.f * std::sin(4.f * x / static_cast<float>(speed)) : 0.f;
    mEnemy->SetPosition(engine::Vec2(x, mStartY + wave));
}
