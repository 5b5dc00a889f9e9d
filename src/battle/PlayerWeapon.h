#pragma once
// One weapon of the ship: magazine, reload by waiting (type 2) or by paying
// gold when empty (type 3), and the fire-rate cool-down. Owned by PlayerLogic.
#include <string>

class TBWeapon;
class PlayerLogic;

class PlayerWeapon {
public:
    /// Id 0 is an empty weapon: nothing else is set and it never fires. owner (may be null) is the ship that
    /// carries it, and through it the battle a paid refill is bought in.
    PlayerWeapon(int weaponID, int level, PlayerLogic* owner = nullptr);
    /// A weapon of record (null: an empty weapon).
    explicit PlayerWeapon(TBWeapon* record, PlayerLogic* owner = nullptr);

    /// Advances reload and cool-down by dt, as far as the ship allows.
    void Update(float dt);
    /// Counts the cool-down down by mFrameTime.
    void UpdateShoot();
    /// Counts the reload wait down while the magazine is not full; each expiry runs Reload().
    void UpdateReload();
    /// Reload_OverTime only: mReloadCount more bullets, capped at the magazine.
    void Reload();
    /// Whether a shot may leave now; an empty Reload_Paid weapon buys its refill here (gold, HUD, price
    /// pop-up) or, short of gold, offers a package or falls back to slot 1.
    bool CanShoot();
    /// Asks CanShoot() once; when allowed, takes the bullet and starts the cool-down. Returns that answer.
    bool Shoot();
    /// A shot does not restart the reload wait.
    void ResetReloadTime() {}

    int GetReloadType() const { return mReloadType; }

    float mFrameTime = 0.f;
    int mWeaponID = 0;
    TBWeapon* mRecord = nullptr;
    PlayerLogic* mOwner = nullptr;
    int mBulletCount = 0;
    int mBulletMax = 0;
    float mReloadLeft = 0.f;
    float mShootLeft = 0.f;

    // Record values read once, so the per-frame path does no table lookups.
    float mShootRate = 0.f;
    int mReloadType = 0;
    int mReloadCount = 0;
    int mReloadPrice = 0;
    float mReloadWait = 0.f;
    int mBulletKind = 0;    ///< the record's mBulletLogic: which bullet a shot makes
    std::string mSoundFile; ///< "Audio/Sound/Sound_Weapon_%d.mp3" of the weapon

private:
    /// Type 3 with an empty magazine: pay and refill, or refuse with the fallback.
    bool BuyRefill();
};
