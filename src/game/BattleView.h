#pragma once
// The battle as the screen shows it, read-only: what the host's players, its run
// report and the tests may know of a battle without reaching into its objects.
// A view is taken fresh each frame; it holds nothing past the battle it was taken of.
#include <vector>

class GameMainManager;

class BattleView {
public:
    /// The battle on screen now (present() is false on any other scene).
    static BattleView Current();

    bool present() const { return mBattle != nullptr; }
    /// The battle is being played: started, not won, not reviving.
    bool running() const;
    /// The ship is on the field (from the battle's start until it is left).
    bool hasShip() const;
    /// Seconds played (0 with no battle).
    float seconds() const;
    /// The ship's hit points now and full (0 without a ship).
    int shipHp() const;
    int shipFullHp() const;
    /// How far the level's script has run, 0 to 1 (the progress bar's fraction; 0 with no battle).
    float progress() const;
    /// Tells one battle from the next on the same screen (0 with no battle).
    unsigned serial() const;
    /// The ship's usable weapons in slot order (an empty slot is skipped).
    std::vector<int> weaponIds() const;

private:
    explicit BattleView(const GameMainManager* battle) : mBattle(battle) {}
    const GameMainManager* mBattle;
};
