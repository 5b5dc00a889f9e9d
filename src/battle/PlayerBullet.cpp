/*
 * Gives a bullet its damage, range, critical chance and explosion from a weapon, a pet or plain
 * numbers, then aims it. An Init method and SetTouchPoint must come before StartFlight, which
 * reads the critical rate and the flight angle they leave behind.
 */
#include "battle/PlayerBullet.h"

#include <cstdint>

#include "battle/BattleSpawner.h"
#include "data/TableRecords.h"
#include "engine/core/Random.h"

namespace {
constexpr int kWeapon105 = 105;
constexpr int kBoom105 = 2;
} // namespace

void PlayerBullet::OnEffectAttack()
{
    if (mBoomKind == 0 || !mOwner) return;
    if (mSpawner) mSpawner->CreateBoomFX(mOwner->getPosition(), mBoomKind);
}

void PlayerBullet::SetTouchPoint(const engine::Vec2& point)
{
    mTouchPoint = point;
    mFlyAngle = DirectionToPoint(point);
}

void PlayerBullet::InitWithData(int attack, float hurtRange, float criticalRate)
{
    mBulletAttack = attack;
    mBulletRange = hurtRange;
    mCriticalRate = criticalRate;
    mSourceKind = 2;
}

void PlayerBullet::InitWithWeapon(TBWeapon* weapon)
{
    if (!weapon) return;
    InitWithData(weapon->mAttack(), weapon->_float("mHurtRange"), weapon->mCritical());
    mWeapon = weapon;
    // Must follow InitWithData, which sets this to 2.
    mSourceKind = 1;
    mBoomKind = weapon->mID() == kWeapon105 ? kBoom105 : RandomBoomKind();
}

void PlayerBullet::InitWithPet(TBPet* pet)
{
    if (!pet) return;
    InitWithData(pet->mAttack(), pet->_float("mAttackRange"), 0.f);
    mPet = pet;
    mSourceKind = 4;
    mBoomKind = RandomBoomKind();
}

bool PlayerBullet::RandomCritical()
{
    const float r = engine::Random::random01();
    // Strictly less, so the pets' rate of 0 cannot win the roll.
    const bool critical = r < mCriticalRate;
    mDamageScale = critical ? 2.f : 1.f;
    return critical;
}

int PlayerBullet::ScaledAttack() const
{
    // An attack of 15 gives 30 on a critical hit.
    return static_cast<int>(static_cast<float>(mBulletAttack) * mDamageScale);
}

void PlayerBullet::StartFlight()
{
    // Negated because mFlyAngle grows counter-clockwise while the node's rotation runs the other
    // way.
    if (mOwner) mOwner->setRotation(-mFlyAngle);
    RandomCritical();
}

void PlayerBullet::Finish()
{
    mStopUpdate = true;
    DestroySelf();
}

bool PlayerBullet::InField() const
{
    const float x = posX();
    return x > kFieldMinX && x < kFieldMaxX;
}

int PlayerBullet::RandomBoomKind()
{
    return engine::Random::random01() > 0.5f ? 5 : 6;
}
