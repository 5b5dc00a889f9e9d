/*
 * Flips the cloak whenever a scaled phase timer runs out, and holds back both canAttack and
 * UpdateAttack while cloaked.
 */
#include "battle/EnemyLogic_15.h"

bool EnemyLogic_15::canAttack()
{
    return !mCloaked && EnemyLogic_5::canAttack();
}

void EnemyLogic_15::OnStart()
{
    EnemyLogic_5::OnStart();
    mPhaseTimer = kPhase;
    mCloaked = false;
    if (mOwner) {
        mOwner->setCascadeOpacityEnabled(true);
        mOwner->setOpacity(kShownOpacity);
    }
}

void EnemyLogic_15::OnUpdate()
{
    // Stored rather than returned on, so the phases also run during the idle time.
    const bool idleOver = UpdateIdle();
    mPhaseTimer -= getDeltaTime();
    if (mPhaseTimer <= 0.f) {
        mPhaseTimer = kPhase;
        // mCloaked still holds the old state here.
        if (mOwner) mOwner->setOpacity(mCloaked ? kShownOpacity : kCloakedOpacity);
        mCloaked = !mCloaked;
    }
    if (idleOver && !mCloaked) UpdateAttack();
}
