#pragma once
// The battle's game mode: how the ship's weapons are set up before the script
// starts and what happens when the ship is destroyed. Owned by the manager.
class GameMainManager;

// Scoped: the bare names would clash with other names of the game.
enum class EGameMode { Normal = 0, LaBa = 1, Tutorial = 2 };

class GameMainLogic {
public:
    virtual ~GameMainLogic() = default;

    /// A new object of mode's class (the caller owns it), or null for any other value.
    static GameMainLogic* CreateGameLogic(EGameMode mode);
    /// The mode of a level: 0 the tutorial, every area's fifth level the slot machine, else normal.
    static EGameMode ModeForLevel(int level);

    /// Called from the manager's Start, once.
    virtual void Start() {}
    virtual void Update(float dt) {}
    /// The ship's health reached 0 while the battle was being played: the revive offer.
    virtual void OnPlayerDie();

    GameMainManager* mManager = nullptr; ///< set by the manager right after creation; not owned
};
