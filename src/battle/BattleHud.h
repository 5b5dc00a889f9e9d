#pragma once
// What the battle (manager, ship, enemies, effects) asks of its heads-up
// display. The HUD itself lives above the battle; the manager finds the HUD
// node's component "GameUIManager" once when it builds the battle, hands it
// the battle (BattleFlow, BattleSpawner) and keeps it as a BattleHud*.
class BattleFlow;
class BattleSpawner;
namespace engine {
class Node;
class Label;
} // namespace engine

/// An enemy's small health bar (a component on a node inside the enemy's node).
class BattleHPBar {
public:
    virtual ~BattleHPBar() = default;
    /// Shows the bar for a moment at hp / fullHp; nothing at full health.
    virtual void SetHP(float hp, float fullHp) = 0;
};

class BattleHud {
public:
    virtual ~BattleHud() = default;

    /// The battle the HUD's buttons and items act on; the manager hands it over when it finds the HUD.
    virtual void SetBattle(BattleFlow* flow, BattleSpawner* spawner) = 0;
    /// Finds the widgets of the HUD file and the weapon and item slots.
    virtual void FillWidgets() = 0;
    /// Gold and gem labels from the profile.
    virtual void UpdateUI() = 0;
    /// Ship health label and bar, and the low-health hint.
    virtual void SetHP(int hp, int fullHp) = 0;
    /// Level progress bar and pin; progress is clamped to [0, 1].
    virtual void SetGameProcess(float progress) = 0;

    /// Shows weapon id in slot 1..5 (0 empty, -1 locked slot).
    virtual void SetSlotWeaponID(int slot, int weaponId, bool unlocked) = 0;
    /// Ammunition of the weapon in slot index + 1 (max -1: unlimited).
    virtual void SetWeaponBullet(int index, int count, int max) = 0;
    /// Selects weapon slot 1..5 (changes the ship's weapon when unlocked, else offers its package).
    virtual void OnSelectWeapon(int slot) = 0;
    /// Re-reads the ship's weapons from the profile, then selects the slot holding weaponId.
    virtual void UpdateAndSelectWeapon(int weaponId) = 0;
    /// The node of the selected weapon button, or null before the first selection.
    virtual engine::Node* getCurrentWeaponBtn() const = 0;

    /// Applies the effect of item id (heal, slow time, automatic fire, strike).
    virtual void UseItem(int itemId) = 0;
    /// Counts one kill into the running combo.
    virtual void PopKill() = 0;
    /// The coin-arrival sparkle over the gold label.
    virtual void PlayGoldFX() = 0;
    /// The unlock sparkle over every slot showing object id.
    virtual void PlayUnlocFx(int objectId) = 0;

    /// The HUD's root node (price pop-ups are added to it), never null while the HUD lives.
    virtual engine::Node* GetHudNode() const = 0;
    /// The gold label ("Label_Gold"): coins fly to it and it pulses when gold is added; null when missing.
    virtual engine::Label* GetGoldLabel() const = 0;
    /// Makes an empty node at (-48, 20) inside enemyNode carrying a new health bar; returns the bar
    /// (owned by its node), or null when enemyNode is null.
    virtual BattleHPBar* CreateEnemyHPBar(engine::Node* enemyNode) = 0;
};
