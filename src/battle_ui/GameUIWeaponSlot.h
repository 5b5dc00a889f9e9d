#pragma once
// One weapon button of the HUD: icon, ammunition, lock, and the selection
// glow (two "SelectEffect" armatures built on first selection and kept).
#include "framework/YmComponent.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
namespace skeleton {
class Armature;
}

class GameUIWeaponSlot : public YmComponent {
public:
    YM_CREATE_FUNC(GameUIWeaponSlot)
    ~GameUIWeaponSlot() override;

    void OnOwnerEnter() override;

    /// id 0 empty, -1 locked slot; otherwise shows the weapon's icon, with its ammunition when unlocked or
    /// the lock when not.
    void SetWeaponID(int weaponId, bool unlocked);
    /// max -1: unlimited ("Text_Max").
    void SetWeaponBullet(int count, int max);
    void SelectWeapon();
    void UnSelectWeapon();
    void PlaySelectAnimation(bool on);

    int mWeaponID = 0;
    bool mUnlocked = false;
    engine::Label* mBulletLabel = nullptr;
    engine::Sprite* mBulletSprite = nullptr;
    engine::Sprite* mIcon = nullptr;
    skeleton::Armature* mSelectFloor = nullptr; ///< retained once built
    skeleton::Armature* mSelectLight = nullptr; ///< retained once built

protected:
    GameUIWeaponSlot() = default;
    void FillNodes();
    engine::Vec2 mIconRest; ///< the icon's position at rest (the selection hop starts here)
    bool mIconRestSet = false;
    int mShownCount = -2, mShownMax = -2; ///< last ammunition shown, so an unchanged magazine formats nothing
};
