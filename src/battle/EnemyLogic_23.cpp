/*
 * Behaves as the laser gunner until its health is low, then switches for good to a ramming motion
 * that ends in one hit and its own death.
 */
#include "battle/EnemyLogic_23.h"

#include "battle/BattleFlow.h"
#include "battle/EnemyMotion.h"
#include "data/TableRecords.h"

void EnemyLogic_23::OnStart()
{
    EnemyLogic_11::OnStart();
    mRamming = false;
}

void EnemyLogic_23::OnUpdate()
{
    if (!mRamming && !IsLowHP()) {
        EnemyLogic_11::OnUpdate();
        return;
    }
    if (!mRamming) {
        if (mIdleTime > 0.f) return;
        SetMotionLogic(1);
        if (mMotionLogic) mMotionLogic->Start();
        mRamming = true;
        // The laser update no longer runs from here on, so a beam left on would stay on screen.
        mLaserOn = false;
        ShowLaser(false);
    }
    if (HasMotionEnd()) {
        if (InBattle() && mEnemyData) mFlow->HurtPlayer(mEnemyData->mAttack());
        AutoDie();
    }
}
