#pragma once
// The player's ship: up to five weapons (one per HUD slot), aim and fire by
// touch or automatically, health with faces, blood and the low-health offer,
// and the timed automatic fire with its shield.
#include <array>
#include <memory>

#include "battle/BattleObject.h"
#include "battle/PlayerWeapon.h"

class BattleFlow;
class BattleHud;
class BattleSpawner;
class EnemyRegistry;
class TBBoat;
class TBWeapon;
namespace skeleton {
class Armature;
class Bone;
} // namespace skeleton

class PlayerLogic : public BattleObject {
public:
    YM_CREATE_FUNC(PlayerLogic)
    ~PlayerLogic() override;

    /// The battle it fights in; the manager hands it over when it makes the ship, before it enters.
    void SetBattle(EnemyRegistry* enemies, BattleSpawner* spawner, BattleFlow* flow)
    {
        mEnemies = enemies;
        mSpawner = spawner;
        mFlow = flow;
    }
    /// Whether it was handed a battle: without one it has no HUD, effects, offers or enemies to aim at.
    bool InBattle() const { return mEnemies && mSpawner && mFlow; }

    static constexpr int kSlotCount = 5;
    /// Touches at or left of this x (the ship's own strip) never fire.
    static constexpr float kFireMinX = 250.f;

    void Start() override;
    void OnOwnerEnter() override;
    void OnOwnerExit() override;
    using BattleObject::Attacked;
    void Attacked(int amount) override;
    using BattleObject::Update;
    void Update() override;

    void InitWeaponWithSelect();
    void UpdateWeaponWithSelect();
    void InitWeaponWithTutorial();
    /// slot 1..5; replaces that slot's weapon (re-pointing the current weapon when it was that slot's) and
    /// shows it unlocked.
    void SetSlotWeaponID(int slot, int weaponID, int level);
    /// slot 1..5; an empty or out-of-range slot does nothing.
    void ChangeWeapon(int slot);
    void SetGunAimPoint(const engine::Vec2& point);
    void UpdateCheckShoot();
    void OnShoot(const engine::Vec2& point);
    void AddHP(int amount);
    float GetHPPercent() const;
    void UpdateUI();
    void SetAutoShootTime(float seconds);
    void OpenShildFX();
    void CloseShildFX();
    bool CanShoot() const { return true; }
    bool CanReload() const { return true; }

    /// The weapon of slot 1..5, or null.
    PlayerWeapon* GetSlotWeapon(int slot) const;
    /// 1..5 of mCurWeapon, or 0 without one.
    int GetCurSlot() const;

    skeleton::Armature* mShipArmature = nullptr;
    skeleton::Armature* mRoleArmature = nullptr;
    skeleton::Armature* mGunArmature = nullptr;
    engine::Node* mGunNode = nullptr;   ///< the gun armature's empty holder node
    EnemyRegistry* mEnemies = nullptr;  ///< not owned
    BattleSpawner* mSpawner = nullptr;  ///< not owned
    BattleFlow* mFlow = nullptr;        ///< not owned
    PlayerWeapon* mCurWeapon = nullptr; ///< one of mWeapons, or null
    std::array<std::unique_ptr<PlayerWeapon>, kSlotCount> mWeapons;
    skeleton::Armature* mShieldFX = nullptr; ///< retained once built
    TBBoat* mShipRecord = nullptr;
    float mAutoShootTime = 0.f;
    skeleton::Bone* mMdBone = nullptr; ///< the ship armature's bone "md" the riders follow, if any

protected:
    PlayerLogic() = default;
    /// Puts w in slot index in place of its weapon, keeping mCurWeapon valid.
    void ReplaceSlotWeapon(int index, std::unique_ptr<PlayerWeapon> w);
    /// The HUD of its battle, or null.
    BattleHud* Hud() const;
    bool IsTutorial() const;
    /// Fires one bullet of w toward t and moves it to the muzzle.
    void FireBullet(const engine::Vec2& t, TBWeapon* w);
    engine::Vec2 MuzzlePoint() const;
    /// Selects the first slot holding the profile's default weapon; none when no slot holds it.
    void SelectDefaultWeapon();
    /// A current weapon with a record and a bullet kind that makes a bullet.
    bool CanFireNow() const;
};
