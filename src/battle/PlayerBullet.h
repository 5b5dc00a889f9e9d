#pragma once
// A bullet of the ship, an item or the pet: its damage, hurt radius, critical
// roll and aim. The three flight behaviours derive from it.
#include <string>

#include "battle/BulletLogic.h"

class BattleSpawner;
class EnemyRegistry;
class TBWeapon;
class TBPet;

class PlayerBullet : public BulletLogic {
public:
    /// A bullet of the ship, an item or the pet from its flight kind: 1 straight, 2 piercing, 3 lobbed onto
    /// the aim point; any other kind gives null. Defined with the kinds in PlayerBulletFactory.cpp, so this
    /// class never includes them.
    static PlayerBullet* CreateBullet(int kind);
    /// True for the kinds CreateBullet makes.
    static bool IsBulletKind(int kind);

    /// Bullets fly only while 0 < x < 1024 in the battle layer, whatever the screen's width.
    static constexpr float kFieldMinX = 0.f;
    static constexpr float kFieldMaxX = 1024.f;

    void EffectAttack() override {}
    /// The explosion of mBoomKind at the bullet's position; nothing for kind 0.
    void OnEffectAttack() override;

    /// The enemies it hits and where its explosion is made; the battle hands them over when it makes the
    /// bullet. Without them the bullet flies and hits nothing.
    void SetBattle(EnemyRegistry* enemies, BattleSpawner* spawner)
    {
        mEnemies = enemies;
        mSpawner = spawner;
    }
    /// Called after the node is placed: the flight angle is taken from there.
    void SetTouchPoint(const engine::Vec2& point);
    /// Explicit values (an item's shot): no explosion.
    void InitWithData(int attack, float hurtRange, float criticalRate);
    void InitWithWeapon(TBWeapon* weapon);
    /// Pet shots are never critical.
    void InitWithPet(TBPet* pet);
    /// Rolls the critical hit and sets mDamageScale (2 critical, else 1).
    bool RandomCritical();
    /// mBulletAttack scaled by mDamageScale, truncated toward zero.
    int ScaledAttack() const;

    int mSourceKind = 1;
    int mBoomKind = 0;
    int mBulletAttack = 0;
    float mBulletRange = 0.f;
    float mCriticalRate = 0.f;
    float mDamageScale = 1.f;
    TBWeapon* mWeapon = nullptr;
    TBPet* mPet = nullptr;
    engine::Vec2 mTouchPoint;
    float mFlyAngle = 0.f;
    EnemyRegistry* mEnemies = nullptr; ///< not owned
    BattleSpawner* mSpawner = nullptr; ///< not owned

protected:
    PlayerBullet() = default;
    /// Shared start of the three kinds: point the sprite along the flight, roll the critical.
    void StartFlight();
    /// Stops the updates and detaches the node for reuse.
    void Finish();
    bool InField() const;
    /// 5 or 6 with equal chance.
    static int RandomBoomKind();
};
