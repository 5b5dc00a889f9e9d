/*
 * Lets an enemy follow its motion, then hurts the player by the record's attack and dies through
 * AutoDie. Until then, a listed enemy gets a warning sign once its x drops below kWarningX.
 */
#include "battle/EnemyLogic_1.h"

#include "battle/BattleFlow.h"
#include "data/TableRecords.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Sprite.h"

void EnemyLogic_1::OnUpdate()
{
    if (HasMotionEnd()) {
        EffectAttack();
        AutoDie();
        // The enemy is dead by now, so no sign may be added.
        return;
    }
    if (IsListed()) CheckWarning();
}

void EnemyLogic_1::EffectAttack()
{
    if (InBattle() && mEnemyData) mFlow->HurtPlayer(mEnemyData->mAttack());
}

void EnemyLogic_1::CheckWarning()
{
    if (mWarningTried || !mOwner || posX() >= kWarningX) return;
    // Tried once: a missing image is not looked for again every frame.
    mWarningTried = true;
    mWarningSprite = engine::Sprite::create("Other/FX_Warning.png");
    if (!mWarningSprite) return;
    mWarningSprite->setName("FX_Warning");
    mWarningSprite->setPosition(10.f, 60.f);
    mOwner->addChild(mWarningSprite);
    // Pulses up to 1.2 and back, 0.2 seconds a cycle.
    mWarningSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.f)})));
}
