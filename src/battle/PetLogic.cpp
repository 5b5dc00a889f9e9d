#include "battle/PetLogic.h"

#include <iterator>

#include "battle/BattleSpawner.h"
#include "battle/EnemyLogic.h"
#include "battle/EnemyRegistry.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/skeleton/Armature.h"

TBPet* PetLogic::GetPetRecord(int id, int level)
{
    const auto& table = TableManager::mBattlePet;
    if (!table) return nullptr;
    auto pet = table->find(id);
    if (pet == table->end() || pet->second.empty()) return nullptr;
    // The highest level not above the one asked for; below the first row there is nothing to fall back on.
    auto above = pet->second.upper_bound(level);
    if (above == pet->second.begin()) return nullptr;
    return std::prev(above)->second.get();
}

bool PetLogic::CanEverAttack() const
{
    if (!mPetData) return false;
    // Written as "not greater" so that NaN counts as unusable too.
    const float rate = mPetData->mAttackRate();
    const float range = mPetData->_float("mWarnRange");
    return rate > 0.f && range > 0.f;
}

void PetLogic::Start()
{
    mAttackCooldown = mPetData ? mPetData->mAttackRate() : 0.f;
    engine::Node* owner = getOwner();
    mPetArmature = owner ? dynamic_cast<skeleton::Armature*>(owner->getChildByName("Animation")) : nullptr;
    if (!mPetArmature) return;
    skeleton::Armature* armature = mPetArmature;
    // The listener lives in the armature's own dispatcher, so it can never outlive it.
    armature->getEventDispatcher()->addEventListener("complete", [armature](const skeleton::Event&) {
        armature->getAnimation()->play("idle", -1, -1, -1);
    });
}

void PetLogic::Update()
{
    // A rate of 0 would attack every frame, a negative one never wait: such a record leaves the pet idle.
    if (!CanEverAttack()) return;
    if (mAttackCooldown > 0.f) {
        mAttackCooldown -= mDeltaTime;
        if (mAttackCooldown > 0.f) return;
    }
    OnAttack();
    mAttackCooldown = mPetData->mAttackRate();
}

void PetLogic::OnAttack()
{
    engine::Node* owner = getOwner();
    if (!mEnemies || !mSpawner || !owner || !mPetData) return;
    const engine::Vec2 at = owner->getPosition();
    EnemyLogic* target = mEnemies->GetNearestEnemy(at);
    if (!target || !target->getOwner()) return;
    const engine::Vec2 aim = target->getOwner()->getPosition();
    if (!(mPetData->_float("mWarnRange") > DistanceToPoint(aim))) return;
    if (mPetArmature) mPetArmature->getAnimation()->play("atk", -1, -1, -1);
    if (mSpawner->CreatePetBullet(aim, mPetData)) ++mShotCount;
}
