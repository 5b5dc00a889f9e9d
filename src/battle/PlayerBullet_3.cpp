/*
 * Steers the lobbed bullet to its stored aim point and, once within kArriveDistance, deals area
 * damage there, shows the explosion and ends.
 */
#include "battle/PlayerBullet_3.h"

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"

void PlayerBullet_3::Start()
{
    mInRange.reserve(16);
    StartFlight();
}

void PlayerBullet_3::Update()
{
    if (!mOwner) return;
    if (DistanceToPoint(mTouchPoint) > kArriveDistance) MoveToPoint(mTouchPoint, mDeltaTime * kSpeed);
    // Measured again after the move, so a bullet that arrives in this step bursts in the same
    // frame instead of the next.
    if (DistanceToPoint(mTouchPoint) > kArriveDistance) return;

    // Arrived: burst here. A zero radius reaches nobody (and never divides by zero).
    GameMainManager* manager = GameMainManager::getInstance();
    if (manager && mBulletRange > 0.f) {
        const engine::Vec2 at = mOwner->getPosition();
        manager->GetRangeEnemys(at, mBulletRange, true, mInRange);
        if (!mInRange.empty()) manager->HurtEnemy_1(mInRange, ScaledAttack(), at, mBulletRange);
    }
    OnEffectAttack();
    Finish();
}
