#include "battle/EnemyLogic_3.h"

#include "data/TableRecords.h"

EnemyLogic_3::EnemyLogic_3()
{
    // The carrier's brood counts for the level, the carrier itself does not.
    mCounted = false;
}

void EnemyLogic_3::OnKillDie()
{
    mCounted = false;
    if (mEnemyData) SpawnEnemy(mEnemyData->mBullet(), engine::Vec2(0.f, -50.f));
    SpawnEnemy(kLarvaID, engine::Vec2(0.f, 0.f));
    SpawnEnemy(kLarvaID, engine::Vec2(0.f, 50.f));
}
