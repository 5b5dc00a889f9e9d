/*
 * Runs the player's ship in battle: each frame it counts down automatic fire, advances the
 * weapons, tries to shoot and then moves the riders along with the ship's bone. A shot goes from
 * the touch or the nearest enemy to the current weapon, which decides whether it may leave, and
 * from there to bullets placed at the gun's muzzle. The weapons live in the slot array, and the
 * current weapon is a bare pointer into it, so replacements go through one method that keeps the
 * two in step. The battle must be set before the ship enters, because the tutorial's health is
 * chosen on entry.
 */
#include "battle/PlayerLogic.h"

#include <algorithm>
#include <string>

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/EnemyLogic.h"
#include "battle/EnemyRegistry.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerWeapon.h"
#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "data/TableCodes.h"
#include "data/TableManager.h"
#include "engine/core/Random.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/Slot.h"
#include "framework/YmInput.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr int kShipID = 301;
constexpr int kTutorialHP = 900;
constexpr int kLowHPPkg = Pkg_Weapon_Group;
constexpr int kSpreadWeapon = kFanWeaponId;
constexpr float kSpreadAngle = 8.f;
constexpr float kRadToDeg = 57.29578f;
const Vec2 kGunRest(20.f, 10.f);
const Vec2 kGunRecoil(15.f, 10.f);
const Vec2 kMuzzle(80.f, -10.f);
constexpr int kFaceHit = 3;
constexpr int kFaceDead = 4;

void PlayLoop(skeleton::Armature* armature, const std::string& name)
{
    if (armature) armature->getAnimation()->play(name, -1, -1, -1);
}
} // namespace

PlayerLogic::~PlayerLogic()
{
    mCurWeapon = nullptr;
    // Balances the retain made in OpenShildFX.
    if (mShieldFX) mShieldFX->release();
}

BattleHud* PlayerLogic::Hud() const
{
    return mFlow ? mFlow->GetHud() : nullptr;
}

bool PlayerLogic::IsTutorial() const
{
    return mFlow && mFlow->GetGameMode() == EGameMode::Tutorial;
}

void PlayerLogic::Start()
{
    UpdateUI();
}

void PlayerLogic::OnOwnerEnter()
{
    // A battle scene that comes back to the front must not build its riders twice.
    if (mGunNode || !mOwner) return;

    // Cleared before the weapons are deleted, so it never points at a freed one.
    mCurWeapon = nullptr;
    for (std::unique_ptr<PlayerWeapon>& w : mWeapons)
        w.reset();
    mShipRecord = TableManager::GetBoat(kShipID, GameDataCenter::getInstance()->getShipLevel(kShipID));
    const int recordHP = mShipRecord ? mShipRecord->mHP() : 0;
    // A ship without health in its record would divide by zero and never die: give it one point.
    mMaxHP = IsTutorial() ? kTutorialHP : std::max(1, recordHP);
    mHP = mMaxHP;

    mShipArmature = dynamic_cast<skeleton::Armature*>(mOwner->getChildByName("Animation"));
    // Without this bone Update leaves the character and the gun where they are.
    mMdBone = mShipArmature ? mShipArmature->getBone("md") : nullptr;

    mRoleArmature = YmUtils::BuildSkeletonArmature("PlayerShip_301-role");
    if (mRoleArmature) {
        PlayLoop(mRoleArmature, "Idle");
        mOwner->addChild(mRoleArmature);
    }

    mGunNode = Node::create();
    mOwner->addChild(mGunNode);
    mGunArmature = YmUtils::BuildSkeletonArmature("PlayerShip_301-guns");
    if (mGunArmature) {
        PlayLoop(mGunArmature, "Idle");
        mGunArmature->setPosition(kGunRest);
        mGunArmature->getAnimation()->setTimeScale(2.f);
        // The listener captures the armature and not the ship, so it uses no member of this object
        // when it runs.
        skeleton::Armature* gun = mGunArmature;
        // After each shot's "atk" the gun goes back to idle.
        gun->getEventDispatcher()->addEventListener(
            "complete", [gun](const skeleton::Event&) { gun->getAnimation()->play("Idle", -1, -1, -1); });
        if (skeleton::Slot* slot = mGunArmature->getSlot("gun"))
            if (skeleton::ImageDisplay* image =
                    skeleton::Factory::getInstance()->getTextureDisplay("Weapons/Weapon_101.png"))
                slot->setDisplay(image);
        if (skeleton::Bone* bone = mGunArmature->getBone("gun")) {
            bone->setOffset(-50.f, -15.f);
            // Hidden until ChangeWeapon puts a weapon in the ship's hands.
            bone->setVisible(false);
        }
        mGunNode->addChild(mGunArmature);
    }
}

void PlayerLogic::OnOwnerExit()
{
    BattleObject::OnOwnerExit();
}

// Slot k takes entry k - 1 of the selection. With seven chosen IDs only the first five are used;
// with three, slots 4 and 5 are not touched. An ID of 0 or -1, or a locked weapon, leaves its slot
// empty, though the HUD still gets the ID. The slots must be filled before the default is looked
// up in them.
void PlayerLogic::InitWeaponWithSelect()
{
    GameDataCenter* profile = GameDataCenter::getInstance();
    BattleHud* hud = Hud();
    const std::vector<int>& select = LevelDataCenter::getInstance()->mSelectWeapons;
    const int count = std::min<int>(kSlotCount, static_cast<int>(select.size()));
    for (int k = 1; k <= count; ++k) {
        const int id = select[k - 1];
        const bool unlocked = id != 0 && id != -1 && profile->isObjectUnlock(id);
        ReplaceSlotWeapon(k - 1, unlocked
                                     ? std::make_unique<PlayerWeapon>(id, profile->getWeaponLevel(id), this)
                                     : nullptr);
        if (hud) hud->SetSlotWeaponID(k, id, unlocked);
    }
    SelectDefaultWeapon();
}

void PlayerLogic::SelectDefaultWeapon()
{
    const int wanted = GameDataCenter::getInstance()->getDefaultWeapon();
    int slot = 0;
    for (int k = 1; k <= kSlotCount && slot == 0; ++k)
        if (mWeapons[k - 1] && mWeapons[k - 1]->mWeaponID == wanted) slot = k;
    // Without a match the current weapon stays as it was; if that is null, UpdateCheckShoot fires
    // nothing.
    if (slot == 0) return;
    if (BattleHud* hud = Hud())
        hud->OnSelectWeapon(slot);
    else
        ChangeWeapon(slot);
}

// Unlike InitWeaponWithSelect this visits all five slots, so a shorter selection also empties the
// slots behind it: with three IDs, slots 4 and 5 read as 0 and lose their weapons. It does not
// select the default weapon again.
void PlayerLogic::UpdateWeaponWithSelect()
{
    LevelDataCenter* level = LevelDataCenter::getInstance();
    level->InitSelectWeapon();
    GameDataCenter* profile = GameDataCenter::getInstance();
    BattleHud* hud = Hud();
    const std::vector<int>& select = level->mSelectWeapons;
    for (int k = 1; k <= kSlotCount; ++k) {
        const int id = k <= static_cast<int>(select.size()) ? select[k - 1] : 0;
        const bool empty = id == 0 || id == -1;
        const bool unlocked = !empty && profile->isObjectUnlock(id);
        PlayerWeapon* current = mWeapons[k - 1].get();
        // A weapon that stays in its slot keeps its bullets and timers; any other change is one replacement,
        // so the slot in use goes straight to its new weapon.
        const bool keep = current && !empty && current->mWeaponID == id;
        // A slot that is empty and stays empty needs no replacement, only the HUD update below.
        if (!keep && (current || unlocked))
            ReplaceSlotWeapon(k - 1,
                              unlocked ? std::make_unique<PlayerWeapon>(id, profile->getWeaponLevel(id), this)
                                       : nullptr);
        if (hud) hud->SetSlotWeaponID(k, id, unlocked);
    }
}

// Fills the slots with weapons 101 to 105 at level 1. All five exist from the start, but the HUD
// is told that only the first is unlocked.
void PlayerLogic::InitWeaponWithTutorial()
{
    BattleHud* hud = Hud();
    for (int k = 1; k <= kSlotCount; ++k) {
        const int id = 100 + k;
        ReplaceSlotWeapon(k - 1, std::make_unique<PlayerWeapon>(id, 1, this));
        if (hud) hud->SetSlotWeaponID(k, id, k == 1);
    }
    if (hud)
        hud->OnSelectWeapon(1);
    else
        ChangeWeapon(1);
}

void PlayerLogic::SetSlotWeaponID(int slot, int weaponID, int level)
{
    if (slot < 1 || slot > kSlotCount) return;
    ReplaceSlotWeapon(slot - 1, std::make_unique<PlayerWeapon>(weaponID, level, this));
    if (BattleHud* hud = Hud()) hud->SetSlotWeaponID(slot, weaponID, true);
}

void PlayerLogic::ReplaceSlotWeapon(int index, std::unique_ptr<PlayerWeapon> w)
{
    // Must be worked out before the assignment, which deletes the old weapon. The first test
    // matters when there is no current weapon: an empty slot would otherwise compare null with
    // null and pass for the one in use.
    const bool wasCurrent = mWeapons[index] && mWeapons[index].get() == mCurWeapon;
    mWeapons[index] = std::move(w);
    if (!wasCurrent) return;
    // The slot in use got a new weapon: fire that one from now on (never the deleted one).
    mCurWeapon = nullptr;
    if (mWeapons[index]) {
        // The index counts from 0 and slots from 1, so index 2 is slot 3.
        ChangeWeapon(index + 1);
    } else if (mGunArmature) {
        if (skeleton::Bone* bone = mGunArmature->getBone("gun")) bone->setVisible(false);
    }
}

void PlayerLogic::ChangeWeapon(int slot)
{
    PlayerWeapon* w = GetSlotWeapon(slot);
    if (!w) return;
    // Set before the gun's art is looked at, so a ship without a gun armature can still switch and
    // fire. If the new image can't be had, the gun keeps its previous picture.
    mCurWeapon = w;
    if (!mGunArmature) return;
    if (skeleton::Slot* gunSlot = mGunArmature->getSlot("gun")) {
        const std::string image = "Weapons/Weapon_" + std::to_string(w->mWeaponID) + ".png";
        if (skeleton::ImageDisplay* d = skeleton::Factory::getInstance()->getTextureDisplay(image))
            gunSlot->setDisplay(d);
    }
    if (skeleton::Bone* bone = mGunArmature->getBone("gun")) bone->setVisible(true);
}

PlayerWeapon* PlayerLogic::GetSlotWeapon(int slot) const
{
    if (slot < 1 || slot > kSlotCount) return nullptr;
    return mWeapons[slot - 1].get();
}

int PlayerLogic::GetCurSlot() const
{
    for (int k = 1; k <= kSlotCount; ++k)
        if (mCurWeapon && mWeapons[k - 1].get() == mCurWeapon) return k;
    return 0;
}

void PlayerLogic::SetGunAimPoint(const Vec2& point)
{
    if (!mGunNode || !mOwner) return;
    const Vec2 g = mGunNode->getPosition();
    const Vec2 s = mOwner->getPosition();
    // The holder's position is relative to the ship, so both are added to get the pivot. A point
    // 100 right of and 100 above the pivot gives 45 degrees, and the node is then set to -45.
    const float a = std::atan2(point.y - (g.y + s.y), point.x - (g.x + s.x)) * kRadToDeg;
    mGunNode->setRotation(-a);
}

bool PlayerLogic::CanFireNow() const
{
    return mCurWeapon && mCurWeapon->mRecord && PlayerBullet::IsBulletKind(mCurWeapon->mBulletKind);
}

void PlayerLogic::UpdateCheckShoot()
{
    // Asked every frame even without a weapon, so the input layer exists before the first touch.
    YmInput* input = YmInput::getInstance();
    // A weapon whose record names no bullet kind fires nothing: no ammunition, sound or recoil.
    if (!CanFireNow()) return;

    // A held touch wins over automatic fire: once it counts as aiming, the method returns even if
    // the weapon is still cooling down. A touch in the ship's strip or on a touch node falls
    // through, so automatic fire goes on while the player presses a button.
    if (input && input->getMouseButton(0)) {
        const Vec2 p = input->position;
        if (p.x > kFireMinX && !input->getTouchNode()) {
            SetGunAimPoint(p);
            if (mCurWeapon->Shoot()) OnShoot(p);
            return;
        }
    }

    if (mAutoShootTime > 0.f) {
        if (!InBattle() || !mOwner) return;
        EnemyLogic* enemy = mEnemies->GetNearestEnemy(mOwner->getPosition());
        if (!enemy || !enemy->getOwner()) return;
        // Asked only after a target is found, because Shoot spends a bullet and may even buy a
        // refill.
        if (!mCurWeapon->Shoot()) return;
        const Vec2 target = enemy->getOwner()->getPosition();
        SetGunAimPoint(target);
        OnShoot(target);
    }
}

Vec2 PlayerLogic::MuzzlePoint() const
{
    Node* layer = InBattle() ? mSpawner->GetGameLayer() : nullptr;
    if (!layer || !mGunArmature) return mOwner ? mOwner->getPosition() : Vec2();
    // The offset is given in the gun armature's own space, so the result follows the aim. The gun
    // must therefore be turned before OnShoot is called.
    return YmUtils::TransPoint(layer, mGunArmature, kMuzzle);
}

void PlayerLogic::FireBullet(const Vec2& t, TBWeapon* w)
{
    if (!InBattle()) return;
    Node* bullet = mSpawner->CreatePlayerBullet(t, w);
    if (!bullet) return;
    bullet->setPosition(MuzzlePoint());
    // The flight was aimed from where the bullet was made; aim it again from the muzzle, or it flies
    // parallel to the aim line, as far off the finger as the muzzle sits from that point.
    for (engine::Component* c : bullet->getComponents())
        if (auto* flight = dynamic_cast<PlayerBullet*>(c)) flight->SetTouchPoint(t);
}

// Expects that Shoot has already allowed the shot and taken the bullet; it checks neither
// ammunition nor cool-down.
void PlayerLogic::OnShoot(const Vec2& point)
{
    if (!mCurWeapon || !mCurWeapon->mRecord || !mOwner) return;
    TBWeapon* w = mCurWeapon->mRecord;

    PlayLoop(mRoleArmature, "atk");
    PlayLoop(mGunArmature, "atk");
    if (mGunArmature) {
        // Moved back before the bullets are made, so their muzzle point is that of the recoiled
        // gun, 5 units behind rest in the holder's space.
        mGunArmature->setPosition(kGunRecoil);
        YmTween::moveTo(mGunArmature, 0.05f, kGunRest);
    }

    const Vec2 ship = mOwner->getPosition();
    // The absolute value keeps the random range in order when the record holds a negative angle;
    // both 3 and -3 give -3 to 3 degrees.
    const float spread = std::abs(w->mOffsetAngle());
    FireBullet(YmUtils::RotatePoint(ship, point, engine::Random::rangeFloat(-spread, spread)), w);
    // The fan weapon adds two bullets at exactly 8 degrees to either side of the aim, while the
    // middle one keeps its random offset. All three cost the single bullet that Shoot took.
    if (mCurWeapon->mWeaponID == kSpreadWeapon) {
        FireBullet(YmUtils::RotatePoint(ship, point, kSpreadAngle), w);
        FireBullet(YmUtils::RotatePoint(ship, point, -kSpreadAngle), w);
    }
    YmUtils::PlaySound(mCurWeapon->mSoundFile);
}

void PlayerLogic::Attacked(int amount)
{
    // The ship can't be hurt while automatic fire runs, and a dead ship ignores further hits, so
    // OnPlayerDie is not reported twice.
    if (mAutoShootTime > 0.f || mHP <= 0) return;
    const bool inBattle = InBattle();
    // Once the battle is won (or not yet started) a late shot must not wound or kill the ship.
    if (inBattle && mFlow->GetGameState() != EGameState::Playing) return;

    mHP -= amount;
    if (mHP <= 0) {
        // Clamped so that the HUD and blood effect never get a negative value: 30 health less 50
        // shows as 0.
        mHP = 0;
        if (inBattle) {
            mSpawner->ShowFace(kFaceDead);
            mFlow->OnPlayerDie();
        }
    } else {
        LevelDataCenter* level = LevelDataCenter::getInstance();
        // Strictly below half: of 900 points, 449 qualifies and 450 does not. The hit that sets
        // the flag shows no hurt face; later ones do.
        if (GetHPPercent() < 0.5f && !level->mLowHPPkgShown &&
            !GameDataCenter::getInstance()->hasBuyPkg(kLowHPPkg) && !IsTutorial()) {
            level->mLowHPPkgShown = true;
            if (inBattle && mFlow->GetGameMode() == EGameMode::Normal) mFlow->PopPackage(kLowHPPkg);
        } else if (inBattle) {
            mSpawner->ShowFace(kFaceHit);
        }
    }
    UpdateUI();
}

void PlayerLogic::AddHP(int amount)
{
    // Healing stops at the maximum: 850 of 900 plus 100 gives 900.
    mHP = std::min(mMaxHP, mHP + amount);
    UpdateUI();
}

float PlayerLogic::GetHPPercent() const
{
    // Cast before dividing, since whole-number division would give 0 for anything below full
    // health.
    return mMaxHP > 0 ? static_cast<float>(mHP) / static_cast<float>(mMaxHP) : 0.f;
}

void PlayerLogic::UpdateUI()
{
    if (!InBattle()) return;
    if (BattleHud* hud = Hud()) hud->SetHP(mHP, mMaxHP);
    mSpawner->UpdateBloodFX(GetHPPercent());
}

void PlayerLogic::SetAutoShootTime(float seconds)
{
    // No time would open a shield that nothing ever closes.
    if (!(seconds > 0.f)) return;
    if (!(mAutoShootTime > 0.f)) OpenShildFX();
    // Replaces the remaining time and does not add to it: 5 seconds set with 3 left makes 5, not
    // 8. The shield is already open then, so it is not started again.
    mAutoShootTime = seconds;
}

void PlayerLogic::OpenShildFX()
{
    if (!mShieldFX) {
        mShieldFX = YmUtils::BuildSkeletonArmature("PlayerShip_301_hudun");
        if (!mShieldFX) return;
        // This reference keeps the effect alive while it is off the ship, so the next opening
        // reuses it.
        mShieldFX->retain();
        mShieldFX->setPosition(0.f, -50.f);
    }
    if (!mShieldFX->getParent() && mOwner) mOwner->addChild(mShieldFX);
    mShieldFX->getAnimation()->play("baohudun", -1, -1, -1);
}

void PlayerLogic::CloseShildFX()
{
    if (mShieldFX) mShieldFX->removeFromParentAndCleanup(false);
}

void PlayerLogic::Update()
{
    const float dt = mDeltaTime;
    // Counted down before shooting, so the frame in which the time runs out no longer fires by
    // itself.
    if (mAutoShootTime > 0.f) {
        mAutoShootTime -= dt;
        if (mAutoShootTime <= 0.f) CloseShildFX();
    }

    BattleHud* hud = Hud();
    for (int i = 0; i < kSlotCount; ++i) {
        PlayerWeapon* w = mWeapons[i].get();
        if (!w) continue;
        // Advanced before UpdateCheckShoot, so a cool-down that ends in this frame allows a shot
        // in it.
        w->Update(dt);
        // The HUD takes a slot index from 0 here, but a slot number from 1 in SetSlotWeaponID. The
        // count is sent before this frame's shot, which therefore shows a frame later.
        if (hud) hud->SetWeaponBullet(i, w->mBulletCount, w->mBulletMax);
    }

    UpdateCheckShoot();

    // The character and the gun ride the ship's bob (bone y points down).
    if (mMdBone) {
        // With the bone at (2, 10) the character stands at (37, -160) and the gun at (60, -182).
        const Vec2 b = mMdBone->getPosition();
        if (mRoleArmature) mRoleArmature->setPosition(b.x + 35.f, -b.y - 150.f);
        if (mGunNode) mGunNode->setPosition(b.x + 58.f, -b.y - 172.f);
    }
}
