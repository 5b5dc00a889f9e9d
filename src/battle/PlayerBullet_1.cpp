/*
 * Moves a straight shot along its angle every frame and ends it on the first enemy it touches or
 * once it is outside the field.
 */
#include "battle/PlayerBullet_1.h"

#include "battle/BattleSpawner.h"
#include "battle/EnemyLogic.h"
#include "battle/EnemyRegistry.h"
#include "engine/core/Random.h"

void PlayerBullet_1::Start()
{
    StartFlight();
}

void PlayerBullet_1::Update()
{
    if (!mOwner) return;
    if (!InField()) {
        Finish();
        return;
    }
    // Speed times frame time is the step: a frame of 0.05 s moves it 60 units.
    MoveDirection(mFlyAngle, mDeltaTime * kSpeed);

    if (!mEnemies) return;
    EnemyLogic* enemy = mEnemies->FirstCollideEnemy(mOwner->getPosition());
    if (!enemy) return;
    // Only a scale of exactly 2 gets the shake and label.
    if (mDamageScale == 2.f) {
        if (mSpawner) mSpawner->ShakeScreen();
        const float k = static_cast<float>(engine::Random::rangeInt(-20, 20));
        if (mSpawner) mSpawner->CreatePopLabel(mOwner->getPosition() + engine::Vec2(k, 20.f), "b");
    }
    enemy->Attacked(GetAttack());
    OnEffectAttack();
    Finish();
}

AttackData PlayerBullet_1::GetAttack()
{
    return AttackData(ScaledAttack());
}
