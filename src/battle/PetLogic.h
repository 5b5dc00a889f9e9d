#pragma once
// The companion behind the ship: every mAttackRate seconds it looks for the
// nearest enemy and, when that one is within mWarnRange, plays its attack and
// fires one pet bullet at it. It is never attacked itself.
#include "battle/BattleObject.h"

class BattleSpawner;
class EnemyRegistry;
class TBPet;
namespace skeleton {
class Armature;
}

class PetLogic : public BattleObject {
public:
    YM_CREATE_FUNC(PetLogic)

    /// The record of pet id at level or, when that level has none, at the highest level below it that has
    /// one (grants raise pet levels past the table's last row); null when the pet has no record at all.
    static TBPet* GetPetRecord(int id, int level);

    void Start() override;
    using BattleObject::Update;
    /// Counts the cooldown down by the frame's seconds (slow time does not slow the pet).
    void Update() override;
    /// Fires at the nearest enemy when it is in range; nothing otherwise.
    void OnAttack();
    /// False for a record whose rate or range is not a positive number: such a pet never attacks.
    bool CanEverAttack() const;

    TBPet* mPetData = nullptr;         ///< set by the battle manager before the component starts; not owned
    EnemyRegistry* mEnemies = nullptr; ///< whom it aims at; handed over with mPetData; not owned
    BattleSpawner* mSpawner = nullptr; ///< where its bullets are made; handed over with mPetData; not owned
    float mAttackCooldown = 0.f;
    skeleton::Armature* mPetArmature = nullptr; ///< the owner's child "Animation"
    int mShotCount = 0;                         ///< bullets fired so far

protected:
    PetLogic() = default;
};
