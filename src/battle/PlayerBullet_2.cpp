/*
 * Flies along its angle like a straight shot, but stays alive after a hit and remembers whom it
 * has hurt.
 */
#include "battle/PlayerBullet_2.h"

#include <algorithm>

#include "battle/EnemyLogic.h"
#include "battle/EnemyRegistry.h"

void PlayerBullet_2::Start()
{
    mHitIDs.clear();
    mHitIDs.reserve(16);
    mInRange.reserve(16);
    StartFlight();
}

void PlayerBullet_2::Update()
{
    if (!mOwner) return;
    if (!InField()) {
        Finish();
        return;
    }
    MoveDirection(mFlyAngle, mDeltaTime * kSpeed);

    // Without a positive radius it hurts nobody, yet keeps flying until it leaves the field.
    if (!mEnemies || mBulletRange <= 0.f) return;
    mEnemies->GetRangeEnemys(mOwner->getPosition(), mBulletRange, false, mInRange);
    for (EnemyLogic* enemy : mInRange) {
        // An enemy stays in range for several frames, so its stored ID prevents repeated damage.
        if (HasAttackEnemy(enemy->mBattleID)) continue;
        mHitIDs.push_back(enemy->mBattleID);
        enemy->Attacked(GetAttack());
    }
}

AttackData PlayerBullet_2::GetAttack()
{
    return AttackData(ScaledAttack());
}

bool PlayerBullet_2::HasAttackEnemy(int battleID) const
{
    return std::find(mHitIDs.begin(), mHitIDs.end(), battleID) != mHitIDs.end();
}
