#pragma once
// The battle's heads-up display, on the root node of "Assets/Jsons/GameMainUI.json":
// health, gold and gems, level and progress, the five weapon and four item
// buttons, the kill counter with its combos, the gold sparkle, and the unlock
// sparkles of packages granted during the battle.
#include <array>
#include <cstdarg>

#include "battle/BattleHud.h"
#include "framework/YmBackKey.h"
#include "framework/YmComponent.h"

class GameUIWeaponSlot;
class GameUIItemSlot;
namespace engine {
class Label;
class MoveTo;
class Sequence;
class Scale9Sprite;
class Sprite;
} // namespace engine
namespace skeleton {
class Armature;
}

class GameUIManager : public YmComponent, public BattleHud, public YmBackHandler {
public:
    YM_CREATE_FUNC(GameUIManager)
    ~GameUIManager() override;
    bool init() override;

    static constexpr const char* kFile = "Assets/Jsons/GameMainUI.json";
    static constexpr const char* kKillFont = "Font/KillFont/KillFont.fnt";
    static constexpr int kWeaponSlots = 5;
    /// The level label's text for the tutorial (level 0), from the string table.
    static constexpr const char* kTutorialLevelKey = "Level_Tutorial";
    /// Room left and right of the level label inside its badge.
    static constexpr float kBadgePadding = 22.f;
    static constexpr int kItemSlots = 4;
    static constexpr float kComboTime = 2.f;
    static constexpr float kHintRatio = 0.4f;
    static constexpr int kKillLabelTag = 100;
    /// The kill counter's lowest screen height, clear of the weapon buttons.
    static constexpr float kKillLabelMinY = 125.f;

    void OnOwnerEnter() override;
    void OnOwnerExit() override;
    void Start() override;
    void Update(float dt) override;
    /// With no dialog over the battle: the pause button.
    YmBackAction GetBackAction() override { return YmBackAction::Press(findChildNode("Btn_Pause")); }

    // BattleHud
    void SetBattle(BattleFlow* flow, BattleSpawner* spawner) override
    {
        mFlow = flow;
        mSpawner = spawner;
    }
    void FillWidgets() override;
    void UpdateUI() override;
    void SetHP(int hp, int fullHp) override;
    void SetGameProcess(float progress) override;
    void SetSlotWeaponID(int slot, int weaponId, bool unlocked) override;
    void SetWeaponBullet(int index, int count, int max) override;
    void OnSelectWeapon(int slot) override;
    void UpdateAndSelectWeapon(int weaponId) override;
    engine::Node* getCurrentWeaponBtn() const override;
    void UseItem(int itemId) override;
    void PopKill() override;
    void PlayGoldFX() override;
    void PlayUnlocFx(int objectId) override;
    engine::Node* GetHudNode() const override { return getOwner(); }
    engine::Label* GetGoldLabel() const override { return mGoldLabel; }
    BattleHPBar* CreateEnemyHPBar(engine::Node* enemyNode) override;

    void InitSlotBtns();
    void UpdateCombo(float dt);
    void ShowComboAward();
    void OnPkgGranted(int pkgId);

    /// The slot number of a weapon button's node name ("Weapon_3" -> 3); 0 when the name has no "_" or the
    /// number is outside 1..5.
    static int SlotFromNodeName(const std::string& name);
    /// The weapon a weapon package grants (0 for other packages).
    static int PkgWeapon(int pkgId);
    /// The package offering a locked weapon (0 when none does).
    static int WeaponPkg(int weaponId);

    /// The battle the HUD acts on, or null before the manager hands it over.
    BattleFlow* GetFlow() const { return mFlow; }
    BattleSpawner* GetSpawner() const { return mSpawner; }
    bool InTutorial() const;

    GameUIWeaponSlot* GetWeaponSlot(int slot) const;
    GameUIItemSlot* GetItemSlot(int slot) const;

    int mCurWeaponSlot = 0;
    std::array<GameUIWeaponSlot*, kWeaponSlots + 1> mWeaponSlots{}; ///< index 1..5; not owned
    std::array<GameUIItemSlot*, kItemSlots + 1> mItemSlots{};       ///< index 1..4; not owned
    engine::Sprite* mProcessPin = nullptr;
    engine::Scale9Sprite* mHPBar = nullptr;
    engine::Scale9Sprite* mProcessBar = nullptr;
    engine::Label* mGoldLabel = nullptr;
    engine::Label* mGemLabel = nullptr;
    engine::Label* mHPLabel = nullptr;
    engine::Label* mKillLabel = nullptr;
    /// The kill banner's pop, wait and rise, made once and run again on each kill; its rise is aimed anew.
    engine::Sequence* mKillPop = nullptr; ///< retained
    engine::MoveTo* mKillRise = nullptr;  ///< part of mKillPop
    int mKillCount = 0;
    float mComboTime = 0.f;
    skeleton::Armature* mGoldEffect = nullptr;
    bool mHPHintShown = false;

protected:
    GameUIManager() = default;
    void OnChangeWeapon(va_list args);
    void OnUseItem(va_list args);
    void OnYmButtonMessage(va_list args);
    void OnUpdateUIMessage(va_list args);
    void OnPkgGrantedMessage(va_list args);
    /// A screen point (design units) in the HUD node's coordinates.
    engine::Vec2 ScreenToHud(const engine::Vec2& screen) const;
    /// The one-shot "RollAward" sparkle over node, in the HUD.
    void PlayAwardSparkle(engine::Node* node);
    BattleFlow* mFlow = nullptr;          ///< not owned
    BattleSpawner* mSpawner = nullptr;    ///< not owned
    int mShownHP = -1, mShownFullHP = -1; ///< last health shown, so unchanged health formats nothing
    float mShownProcess = -1.f;           ///< last progress shown
};
