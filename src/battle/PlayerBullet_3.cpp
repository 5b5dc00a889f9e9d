/*
 * Carries a shot to a fixed point, then deals area damage there once and finishes.
 */
#include "battle/PlayerBullet_3.h"

#include "battle/EnemyLogic.h"
#include "battle/EnemyRegistry.h"

void PlayerBullet_3::Start()
{
    mInRange.reserve(16);
    StartFlight();
}

void PlayerBullet_3::Update()
{
    if (!mOwner) return;
    if (DistanceToPoint(mTouchPoint) > kArriveDistance) MoveToPoint(mTouchPoint, mDeltaTime * kSpeed);
    // Measured again after the move, so a bullet that comes within 5 units in this frame bursts
    // now, not a frame later.
    if (DistanceToPoint(mTouchPoint) > kArriveDistance) return;

    // Arrived: burst here. A zero radius reaches nobody (and never divides by zero).
    if (mEnemies && mBulletRange > 0.f) {
        const engine::Vec2 at = mOwner->getPosition();
        mEnemies->GetRangeEnemys(at, mBulletRange, true, mInRange);
        if (!mInRange.empty()) mEnemies->HurtEnemy_1(mInRange, ScaledAttack(), at, mBulletRange);
    }
    OnEffectAttack();
    Finish();
}
