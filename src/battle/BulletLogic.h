#pragma once
// Base of the bullets: two hooks run where a bullet hits.
#include "battle/BattleObject.h"

class BulletLogic : public BattleObject {
public:
    YM_CREATE_FUNC(BulletLogic)

    using BattleObject::Update;
    virtual void EffectAttack() {}
    virtual void OnEffectAttack() {}

protected:
    BulletLogic() = default;
};
