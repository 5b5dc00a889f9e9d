/*
 * Gives combatants their default behaviour around an owner node, which may be null, and numbers
 * them from one shared counter.
 */
#include "battle/BattleObject.h"

using engine::Rect;
using engine::Vec2;

int BattleObject::sLastBattleID = 0;

AttackData BattleObject::GetAttack()
{
    return AttackData(0);
}

void BattleObject::DestroySelf()
{
    if (mOwner) mOwner->removeFromParentAndCleanup(false);
}

void BattleObject::Update(float dt)
{
    if (!mStopUpdate) Update();
}

Rect BattleObject::GetWorldRect() const
{
    const Vec2 p = mOwner ? mOwner->getPosition() : Vec2();
    const float w = mHitBox.size.width;
    const float h = mHitBox.size.height;
    // A 40 by 20 box on a node at (100, 50) starts at (80, 40).
    return Rect(p.x - w / 2.f, p.y - h / 2.f, w, h);
}

void BattleObject::InitBattleID()
{
    ++sLastBattleID;
    mBattleID = sLastBattleID;
}
