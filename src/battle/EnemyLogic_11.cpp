/*
 * Runs a timed beam on top of the gunner's shooting. OnStart works out the ticks of a beam, the
 * damage of each and the point aimed at; OnUpdate then waits out the idle time and drives shot,
 * beam and aim in that order. UpdateLaser counts charge and ticks and switches the effect through
 * ShowLaser, which has GetLaserFX build it the first time.
 */
#include "battle/EnemyLogic_11.h"

#include "battle/BattleFlow.h"
#include "battle/EnemyLaserFx.h"
#include "data/TableRecords.h"

int EnemyLogic_11::LaserTickCount() const
{
    // A tick of zero length would give endless ticks: no beam at all then.
    if (!(mLaserTick > 0.f) || !(mLaserDuration > 0.f)) return 0;
    // The small margin keeps 2.0 / 0.1 at 20 whatever the float rounding.
    return static_cast<int>(mLaserDuration / mLaserTick + 1e-4f);
}

void EnemyLogic_11::OnStart()
{
    EnemyLogic_5::OnStart();
    // The tick count comes first because the damage is divided by it. An attack of 100 over 20
    // ticks gives 5 a tick; the division is whole, so a remainder is dropped.
    mLaserTicksLeft = LaserTickCount();
    const int attack = mEnemyData ? mEnemyData->mAttack() : 0;
    mLaserDamage = mLaserTicksLeft > 0 ? attack / mLaserTicksLeft : 0;
    const engine::Vec2 ship = InBattle() ? mFlow->GetPlayerPos() : engine::Vec2();
    // Taken once: the beam keeps pointing 150 units right of where the ship was at the start, even
    // after the ship moves.
    mLaserTarget = ship + engine::Vec2(150.f, 0.f);
    mLaserCharge = 0.f;
    mLaserTickTimer = 0.f;
    mLaserOn = false;
    mLaserChargeTime = mEnemyData ? mEnemyData->mArg_1() : 0.f;
}

void EnemyLogic_11::OnUpdate()
{
    if (!UpdateIdle()) return;
    UpdateAttack();
    UpdateLaser();
    UpdateLaserAim();
}

void EnemyLogic_11::UpdateLaser()
{
    const float dt = getDeltaTime();
    // The charge also runs while the beam is on, so the charge time is measured from one beam's
    // start to the next.
    mLaserCharge += dt;
    if (mLaserCharge >= mLaserChargeTime) {
        mLaserCharge = 0.f;
        const int ticks = LaserTickCount();
        if (ticks > 0) {
            mLaserOn = true;
            mLaserTicksLeft = ticks;
            mLaserTickTimer = 0.f;
            ShowLaser(true);
        }
    }
    if (!mLaserOn) return;
    mLaserTickTimer += dt;
    if (mLaserTickTimer < mLaserTick) return;
    mLaserTickTimer = 0.f;
    if (InBattle()) mFlow->HurtPlayer(mLaserDamage);
    if (--mLaserTicksLeft <= 0) {
        mLaserOn = false;
        ShowLaser(false);
    }
}

void EnemyLogic_11::UpdateLaserAim()
{
    if (!mLaserOn || !mLaserFX) return;
    mLaserFX->UpdateLaser(DistanceToPoint(mLaserTarget), -DirectionToPoint(mLaserTarget));
}

void EnemyLogic_11::ShowLaser(bool show)
{
    // Hiding a beam never made makes nothing.
    EnemyLaserFx* fx = show ? GetLaserFX() : mLaserFX;
    if (!fx) return;
    if (show)
        fx->ShowLaser();
    else
        fx->HideLaser();
}

EnemyLaserFx* EnemyLogic_11::GetLaserFX()
{
    // With no owner there is no node to hang the beam on, so this returns null and the next call
    // tries again.
    if (mLaserFX || !mOwner) return mLaserFX;
    engine::Node* node = engine::Node::create();
    TResEnemy* art = mEnemyData ? mEnemyData->getRes() : nullptr;
    node->setPosition(art ? art->getPort2() : engine::Vec2());
    node->setName("LaserFX");
    mLaserFX = EnemyLaserFx::create();
    node->addComponent(mLaserFX);
    mOwner->addChild(node);
    return mLaserFX;
}
