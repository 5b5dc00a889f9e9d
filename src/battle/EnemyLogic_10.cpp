#include "battle/EnemyLogic_10.h"

#include <string>

#include "data/TableRecords.h"
#include "framework/YmUtils.h"

void EnemyLogic_10::EffectAttack()
{
    if (!mEnemyData || !mOwner) return;
    const float count = mEnemyData->mArg_1();
    const float gap = mEnemyData->mArg_2();
    engine::Node* node = mOwner;
    const int battleID = mBattleID;
    const std::string name = getName();
    for (int i = 0; static_cast<float>(i) < count; ++i) {
        // The node outlives this component when it is pooled and reused: find the enemy again by its
        // battle number rather than trusting a pointer captured now.
        YmUtils::Invoke(node, static_cast<float>(i) * gap + kFirstDelay, [node, battleID, name]() {
            auto* self = dynamic_cast<EnemyLogic_10*>(node->getComponent(name));
            if (self && self->mBattleID == battleID && !self->mIsDead) self->Shoot();
        });
    }
}

void EnemyLogic_10::OnKillDie()
{
    if (mOwner) mOwner->stopAllActions();
}
