/*
 * Adds a summon timer to the laser gunner that runs only at low health after the idle time.
 */
#include "battle/EnemyLogic_19.h"

#include "data/TableRecords.h"

void EnemyLogic_19::OnStart()
{
    EnemyLogic_11::OnStart();
    mSummonTimer = mEnemyData ? mEnemyData->mArg_1() : 0.f;
}

void EnemyLogic_19::OnUpdate()
{
    EnemyLogic_11::OnUpdate();
    if (mIdleTime > 0.f || !IsLowHP()) return;
    mSummonTimer -= getDeltaTime();
    if (mSummonTimer < 0.f) {
        // The first wait was mArg_1 seconds.
        mSummonTimer = kSummonEvery;
        SpawnEnemy(kDroneID, engine::Vec2());
    }
}
