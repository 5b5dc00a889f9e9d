#pragma once
// The battle's game mode: how the ship's weapons are set up before the script
// starts and what happens when the ship is destroyed. Owned by the manager,
// which hands it the battle right after making it.
#include <memory>

#include "battle/GameMode.h"

class BattleFlow;
class GameModeBattle;

class GameMainLogic {
public:
    /// A new object of mode's class, or null for any other value. Defined with the modes in
    /// GameMainLogicFactory.cpp, so this class never includes them.
    static std::unique_ptr<GameMainLogic> CreateGameLogic(EGameMode mode);

    virtual ~GameMainLogic() = default;

    /// The mode of a level: 0 the tutorial, every area's fifth level the slot machine, else normal.
    static EGameMode ModeForLevel(int level);

    /// Called from the manager's Start, once.
    virtual void Start() {}
    virtual void Update(float dt) {}
    /// The ship's health reached 0 while the battle was being played: the revive offer.
    virtual void OnPlayerDie();

    /// The battle it runs; set once, right after creation.
    void SetBattle(GameModeBattle* battle, BattleFlow* flow)
    {
        mBattle = battle;
        mFlow = flow;
    }

    GameModeBattle* mBattle = nullptr; ///< not owned
    BattleFlow* mFlow = nullptr;       ///< not owned
};
