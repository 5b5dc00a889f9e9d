/*
 * Draws one weapon button: its icon, ammunition, lock and selection effect. SetWeaponID decides
 * what is visible, SetWeaponBullet writes the magazine, and SelectWeapon and UnSelectWeapon move
 * the icon around mIconRest, the place it returns to. The two effect armatures are built on first
 * selection, then attached and detached as the selection changes.
 */
#include "battle_ui/GameUIWeaponSlot.h"

#include "data/StringTable.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"

using engine::Vec2;

GameUIWeaponSlot::~GameUIWeaponSlot()
{
    // Balances the retain in PlaySelectAnimation; a detached armature has no parent holding it, so
    // this reference must be given up here.
    if (mSelectFloor) mSelectFloor->release();
    if (mSelectLight) mSelectLight->release();
}

void GameUIWeaponSlot::OnOwnerEnter()
{
    ListenMessage();
    FillNodes();
}

void GameUIWeaponSlot::FillNodes()
{
    // Only empty pointers are looked up, so the method can run again whenever nodes may have been
    // missing before.
    if (!mBulletLabel) fillSelfChildNode(mBulletLabel, "Label_Bullet");
    if (!mBulletSprite) fillSelfChildNode(mBulletSprite, "Sprite_Bullet");
    if (!mIcon) fillSelfChildNode(mIcon, "Sprite_Icon");
    // The rest position is read once. Read later, it could catch the icon in the middle of a hop
    // and shift its place for good.
    if (mIcon && !mIconRestSet) {
        mIconRest = mIcon->getPosition();
        mIconRestSet = true;
    }
}

void GameUIWeaponSlot::SetWeaponID(int weaponId, bool unlocked)
{
    // The ship may fill its slots before the HUD's nodes have entered the scene.
    FillNodes();
    mWeaponID = weaponId;
    mUnlocked = unlocked;
    // Id 0 hides the icon. Id -1 is stored, but the method returns before changing how the button
    // looks.
    if (weaponId == 0) {
        if (mIcon) mIcon->setOpacity(0);
        return;
    }
    if (weaponId == -1) return;
    const uint8_t ammo = unlocked ? 255 : 0;
    if (engine::Node* locker = findChildNode("Sprite_Locker")) locker->setOpacity(unlocked ? 0 : 255);
    if (mBulletSprite) mBulletSprite->setOpacity(ammo);
    if (mBulletLabel) mBulletLabel->setOpacity(ammo);
    if (mIcon) {
        mIcon->setOpacity(255);
        mIcon->setSpriteFrame(engine::format("Icon_Weapon_%d", weaponId));
        // The rest height stays the file's: a weapon granted into the selected slot may arrive mid-hop.
        mIcon->setPositionX(-10);
        // The rest position follows, or the next hop would carry the icon back to its old x.
        mIconRest.x = -10;
    }
}

void GameUIWeaponSlot::SetWeaponBullet(int count, int max)
{
    // Called every frame for every slot: only a changed magazine is formatted.
    if (!mBulletLabel || (count == mShownCount && max == mShownMax)) return;
    mShownCount = count;
    mShownMax = max;
    // A max of -1 shows a fixed text instead of numbers; otherwise 7 of 30 reads "7/30".
    if (max == -1)
        mBulletLabel->setString(StringTable::GetString("Text_Max"));
    else
        mBulletLabel->setString(engine::format("%d/%d", count, max));
}

void GameUIWeaponSlot::SelectWeapon()
{
    if (mIcon) {
        // A quick second selection starts the hop from rest, not from mid-air.
        mIcon->stopAllActions();
        mIcon->setPosition(mIconRest);
        mIcon->setScale(1.f);
        // The icon rises 10 in 0.15 seconds and falls back in 0.1. Its scale peaks at 1.4 and
        // stays at 1.2, which keeps the selected weapon larger until UnSelectWeapon resets it.
        YmTween::moveToExt(mIcon, 0.15f, mIconRest + Vec2(0, 10), 0.1f, mIconRest, false);
        YmTween::scaleToExt(mIcon, 0.15f, engine::Size(1.4f, 1.4f), 0.1f, engine::Size(1.2f, 1.2f));
    }
    PlaySelectAnimation(true);
}

void GameUIWeaponSlot::UnSelectWeapon()
{
    if (mIcon) {
        mIcon->stopAllActions();
        if (mIconRestSet) mIcon->setPosition(mIconRest);
        mIcon->setScale(1.f);
    }
    PlaySelectAnimation(false);
}

void GameUIWeaponSlot::PlaySelectAnimation(bool on)
{
    if (!on) {
        // Removal drops the parent's reference, but the retained one keeps the armature alive for
        // the next selection.
        if (mSelectFloor) mSelectFloor->removeFromParentAndCleanup(false);
        if (mSelectLight) mSelectLight->removeFromParentAndCleanup(false);
        return;
    }
    if (!mOwner) return;
    if (!mSelectFloor) {
        mSelectFloor = YmUtils::BuildSkeletonArmature("SelectEffect");
        if (mSelectFloor) {
            // Without this extra reference the first deselection could destroy the armature and
            // leave the pointer dangling.
            mSelectFloor->retain();
            mSelectFloor->setPosition(0, -15);
            mSelectFloor->getAnimation()->play("Floor");
        }
    }
    if (!mSelectLight) {
        mSelectLight = YmUtils::BuildSkeletonArmature("SelectEffect");
        if (mSelectLight) {
            mSelectLight->retain();
            mSelectLight->setPosition(0, -5);
            mSelectLight->getAnimation()->play("Light");
        }
    }
    // A node may have only one parent, so a repeated selection must not add it again. Floor goes
    // in at order 0 and Light at 8, so Light is drawn above Floor.
    if (mSelectFloor && !mSelectFloor->getParent()) mOwner->addChild(mSelectFloor, 0);
    if (mSelectLight && !mSelectLight->getParent()) mOwner->addChild(mSelectLight, 8);
}
