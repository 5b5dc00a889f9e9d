/*
 * Runs an enemy that waits once and then attacks at a fixed interval; the attack timer stands
 * still until the wait is over.
 */
#include "battle/EnemyLogic_5.h"

#include "data/TableRecords.h"

void EnemyLogic_5::OnStart()
{
    mIdleTime = mEnemyData ? mEnemyData->mMoveTime() : 0.f;
    // With the timer at 0, the first shot comes on the first frame after the wait has run out.
    mAttackTimer = 0.f;
}

void EnemyLogic_5::OnUpdate()
{
    if (UpdateIdle()) UpdateAttack();
}

bool EnemyLogic_5::UpdateIdle()
{
    if (mIdleTime <= 0.f) return true;
    mIdleTime -= getDeltaTime();
    return false;
}

void EnemyLogic_5::UpdateAttack()
{
    mAttackTimer -= getDeltaTime();
    if (mAttackTimer > 0.f) return;
    mAttackTimer = mEnemyData ? mEnemyData->mAttackSpeed() : 0.f;
    EffectAttack();
}

void EnemyLogic_5::EffectAttack()
{
    Shoot();
}

void EnemyLogic_5::Shoot()
{
    if (!mEnemyData) return;
    TResEnemy* art = mEnemyData->getRes();
    SpawnEnemy(mEnemyData->mBullet(), art ? art->getPort1() : engine::Vec2());
}
