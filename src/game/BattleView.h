#pragma once
// The battle as the screen shows it, read-only: what the host's players, its run
// report and the tests may know of a battle without reaching into its objects.
// A view is taken fresh each frame; it holds nothing past the battle it was taken of.
// Nodes it hands out tell one thing on screen from another and are where a finger
// taps; they are not to be changed.
#include <string>
#include <vector>

#include "battle/LevelDataCenter.h"
#include "data/TableCodes.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class GameMainManager;
class GameUIManager;
class GameDialogManager;

class BattleView {
public:
    /// The battle on screen now (present() is false on any other scene).
    static BattleView Current();
    /// The screen in design units (1024 wide); the same for every view.
    static engine::Size Screen();

    bool present() const { return mBattle != nullptr; }
    /// The battle is being played: started, not won, not reviving.
    bool running() const;
    /// The ship is on the field (from the battle's start until it is left).
    bool hasShip() const;
    /// Seconds played (0 with no battle).
    float seconds() const;
    /// The ship's hit points now and full (0 without a ship), and their fraction.
    int shipHp() const;
    int shipFullHp() const;
    float shipHpFraction() const;
    /// Seconds of automatic fire and of slowed time left (0 when none runs).
    float autoFireSeconds() const;
    float slowTimeSeconds() const;
    /// How far the level's script has run, 0 to 1 (the progress bar's fraction; 0 with no battle).
    float progress() const;
    /// Tells one battle from the next on the same screen (0 with no battle).
    unsigned serial() const;

    /// One of the ship's weapon slots as the tables and the magazine have it.
    struct Weapon {
        int id = 0;            ///< 0: an empty slot
        int level = 0;         ///< 0 without a table row
        bool known = false;    ///< it has a table row (an empty slot has none)
        int attack = 0;        ///< damage of one bolt
        float shootRate = 0.f; ///< seconds between shots
        int shots = 0;         ///< in the magazine now
        int magazine = 0;      ///< its size; negative when unlimited
        int reload = 0;        ///< how it refills (EReloadType)
        int reloadPrice = 0;   ///< gold of a paid refill
    };
    /// Slot 1..5 of the ship (an empty Weapon for an empty slot, no ship or another number).
    Weapon weapon(int slot) const;
    /// The slot of the weapon the ship fires, 0 without one.
    int weaponSlot() const;
    /// The ship's usable weapons in slot order (an empty slot is skipped).
    std::vector<int> weaponIds() const;
    /// The pet flying with the ship: table id and level, 0 and 0 without one.
    int petId() const;
    int petLevel() const;

    /// An enemy of the battle, alive, as it stands now.
    struct Enemy {
        engine::Node* node = nullptr; ///< the same node from frame to frame while it lives
        engine::Vec2 at;              ///< the middle of its body on screen, design units
        engine::Vec2 fieldAt;         ///< its node's position on the battle field
        bool shown = false;           ///< it and every ancestor visible
        bool canAttack = false;       ///< it may be hit now (not cloaked, not dying)
        int hp = 0;                   ///< exact hit points: more than a screen shows
        bool firesShots = false;      ///< its table row gives it shots: more than a screen shows
        float barShown = 1.f;         ///< the fraction its health bar shows; 1 while none is up
        bool beamDrawn = false;       ///< a beam is drawn from it now
    };
    /// The living enemies in the battle's order (dying ones are plain to see and left out).
    std::vector<Enemy> enemies() const;
    /// What flies at the ship from the enemies and is no enemy itself: shown shots and where they are.
    struct Shot {
        engine::Node* node = nullptr;
        engine::Vec2 at; ///< on screen, design units
    };
    std::vector<Shot> enemyShots() const;
    /// The fraction a health bar below enemyNode shows: 1 when none is up (faded or never hit).
    static float BarFraction(engine::Node* enemyNode);

    /// The HUD's slots as they are drawn: weapon slots 1..kWeaponSlots, item slots 1..kItemSlots.
    static constexpr int kWeaponSlots = 5;
    static constexpr int kItemSlots = 4;
    struct HudWeaponSlot {
        engine::Node* node = nullptr; ///< the slot's button, null when the HUD has none
        int weaponId = 0;             ///< the icon it shows, 0 for none
        bool unlocked = false;
        int shotsShown = -1; ///< the magazine count it prints ("12/30": 12); -1 for anything else
    };
    struct HudItemSlot {
        engine::Node* node = nullptr; ///< the slot's button, null when the HUD has none
        int itemId = 0;
        bool lockShown = false; ///< its padlock is on screen
        int countShown = 0;     ///< the count it prints ("x3": 3); 0 when none shows
    };
    bool hasHud() const { return hud() != nullptr; }
    /// A slot of the HUD (an empty one for another number or without a HUD).
    HudWeaponSlot hudWeaponSlot(int slot) const;
    HudItemSlot hudItemSlot(int slot) const;
    /// The weapon slot the HUD shows selected (0 without a HUD).
    int hudSelectedSlot() const;
    /// The hull as the HUD prints it ("120/300"), a fraction; 1 when it prints nothing readable.
    float hudHull() const;

    /// The dialog on top of the battle, if any: a shared one (an offer, the shop, the lucky roll, a
    /// tutorial step) before the battle's own (revive, defeat, unlocked card, victory, bonus roll, pause).
    struct Dialog {
        engine::Node* node = nullptr; ///< null when none is up
        std::string name;             ///< its layout's name ("GameWinUI", "Pkg_...", "GameLaBaUI")
    };
    Dialog dialog() const;
    /// The battle's own dialogs can be shown (its dialog manager is on screen).
    bool hasDialogs() const { return dialogs() != nullptr; }
    /// The bonus roll has been set turning.
    bool rollStarted() const;
    /// The button of that name on dialog (the dialog itself, else the first below it, as the dialog's own
    /// back key finds it); null when it has none.
    static engine::Node* DialogButton(const Dialog& dialog, const std::string& button);

    /// The level chosen and the counters of the battle last played (kept after it is left).
    static int Level();
    static EBattleResult Result();
    static const char* ResultName();
    static int Kills();
    static int MaxCombo();

private:
    explicit BattleView(GameMainManager* battle) : mBattle(battle) {}
    GameUIManager* hud() const;
    GameDialogManager* dialogs() const;
    GameMainManager* mBattle;
};
