/*
 * Keeps one weapon's ammunition and timing and decides whether a shot may leave. The ship calls
 * Update each frame to run the reload wait and the cool-down, and Shoot when it wants to fire;
 * Shoot takes the bullet only if CanShoot agrees. That question is not a plain query: on an empty
 * paid weapon it can spend gold, change the selected slot or pause the game behind an offer.
 */
#include "battle/PlayerWeapon.h"

#include <algorithm>

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "framework/DialogSeam.h"
#include "framework/YmUtils.h"

namespace {
constexpr int kRefillPkg = Pkg_Gold;
constexpr int kUnlimited = -1;
} // namespace

PlayerWeapon::PlayerWeapon(int weaponID, int level, PlayerLogic* owner)
    : PlayerWeapon(weaponID == 0 ? nullptr : TableManager::GetWeapon(weaponID, level), owner)
{
    // Set again because the other constructor returns early without a record and would leave the
    // ID at 0.
    mWeaponID = weaponID;
}

PlayerWeapon::PlayerWeapon(TBWeapon* record, PlayerLogic* owner)
{
    if (!record) return;
    mRecord = record;
    mWeaponID = record->mID();
    mOwner = owner;
    mShootRate = record->_float("mShootRate");
    mReloadType = record->mReloadType();
    mReloadCount = record->_int("mReloadCount");
    mReloadPrice = record->mReloadPrice();
    mReloadWait = record->mReloadWait();
    mBulletKind = record->_int("mBulletLogic");
    mSoundFile = "Audio/Sound/Sound_Weapon_" + std::to_string(mWeaponID) + ".mp3";
    mBulletMax = record->mMaxBulletCount();
    mBulletCount = mBulletMax;
    mReloadLeft = mReloadWait;
    mShootLeft = 0.f;
}

void PlayerWeapon::Update(float dt)
{
    mFrameTime = dt;
    if (!mOwner || mOwner->CanReload()) UpdateReload();
    if (!mOwner || mOwner->CanShoot()) UpdateShoot();
}

void PlayerWeapon::UpdateShoot()
{
    if (mShootLeft > 0.f) mShootLeft -= mFrameTime;
}

void PlayerWeapon::UpdateReload()
{
    // A full magazine freezes the wait, so the next reload resumes from the time left.
    if (mBulletMax == kUnlimited || mBulletCount >= mBulletMax) return;
    if (mReloadLeft > 0.f) mReloadLeft -= mFrameTime;
    if (mReloadLeft <= 0.f) {
        mReloadLeft = mReloadWait;
        Reload();
    }
}

void PlayerWeapon::Reload()
{
    // The wait also runs for other reload types, but its expiry then adds nothing.
    if (mReloadType != Reload_OverTime) return;
    mBulletCount = std::min(mBulletMax, mBulletCount + mReloadCount);
}

bool PlayerWeapon::CanShoot()
{
    if (!mRecord) return false;
    if (mBulletCount > 0 || mBulletMax == kUnlimited) {
        if (mShootLeft <= 0.f) return true;
        // Bullets are left and the weapon is only cooling down, so no refill is considered. An
        // unlimited weapon that is cooling down is turned away by the next test instead.
        if (mBulletCount > 0) return false;
    }
    if (mReloadType != Reload_Paid || mShootLeft > 0.f) return false;
    return BuyRefill();
}

bool PlayerWeapon::Shoot()
{
    const bool allowed = CanShoot();
    if (allowed) {
        mShootLeft = mShootRate;
        if (mBulletMax != kUnlimited && mBulletCount > 0) --mBulletCount;
        ResetReloadTime();
    }
    return allowed;
}

bool PlayerWeapon::BuyRefill()
{
    // A magazine of no bullets has nothing to buy; paying would fire on credit.
    if (mBulletMax <= 0) return false;
    BattleFlow* flow = mOwner && mOwner->InBattle() ? mOwner->mFlow : nullptr;
    BattleHud* hud = flow ? flow->GetHud() : nullptr;

    if (GameDataCenter::getInstance()->addGold(-mReloadPrice)) {
        // Shoot then takes its bullet from the full magazine: a refill to 6 leaves 5.
        mBulletCount = mBulletMax;
        if (hud) {
            hud->UpdateUI();
            engine::Node* hudNode = hud->GetHudNode();
            engine::Node* btn = hud->getCurrentWeaponBtn();
            if (hudNode && btn) {
                if (engine::Node* price = mOwner->mSpawner->CreatePopPrice(Price_Gold, -mReloadPrice)) {
                    price->setPosition(YmUtils::TransPoint(hudNode, btn, engine::Vec2(0.f, 80.f)));
                    hudNode->addChild(price, 10);
                }
            }
        }
        return true;
    }

    if (!hud) return false;
    const bool autoFire = mOwner && mOwner->mAutoShootTime > 0.f;
    DialogSeam* dialogs = DialogSeam::get();
    if (autoFire || !dialogs->HasPkgDialog(kRefillPkg)) {
        // No offer to wait for (or no time for one): fall back to the first weapon.
        hud->OnSelectWeapon(1);
        return false;
    }
    flow->PauseGame(true);
    // The callback captures the flow and not this weapon, since the slot may get another one while
    // the dialog is open. It lifts the pause first, whatever the player chose.
    dialogs->ShowPkg(kRefillPkg, flow->Guarded([flow] {
        flow->PauseGame(false);
        BattleHud* now = flow->GetHud();
        if (DialogSeam::get()->LastPkgCloseType() == EPkgClose::Refused && now) now->OnSelectWeapon(1);
    }));
    return false;
}
