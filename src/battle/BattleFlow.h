#pragma once
// The battle's course as its objects take part in it: the ship's place and
// health, gold, the HUD, and the battle's end, pause and offers. The manager
// implements it and hands it to the objects it makes.
#include "engine/core/Geometry.h"

class BattleHud;
class PlayerLogic;

class BattleFlow {
public:
    virtual ~BattleFlow() = default;

    /// The HUD of this battle, or null when the battle has none (tests, a scene without it).
    virtual BattleHud* GetHud() const = 0;
    /// The ship, or null before it is built.
    virtual PlayerLogic* GetPlayer() const = 0;
    /// The battle's own time scale (slow time), apart from the engine's.
    virtual float GetTimeScale() const = 0;
    /// Where the ship stands in the game layer.
    virtual engine::Vec2 GetPlayerPos() const = 0;
    /// Whether the ship's automatic fire (an item's) is running.
    virtual bool IsAutoShooting() const = 0;

    /// Hurts the ship; ignored unless the battle is being played.
    virtual void HurtPlayer(int amount) = 0;
    virtual void AddHP(int amount) = 0;
    virtual void AddGold(int amount) = 0;
    virtual void PlayGoldEffect() = 0;

    virtual void ShowGameWin(bool flag) = 0;
    virtual void OnPlayerDie() = 0;
    virtual void PauseGame(bool paused) = 0;
    /// Offers package id and pauses until it closes; false (nothing shown, no pause) when id has no dialog.
    virtual bool PopPackage(int packageId) = 0;
    /// A free package offer first, then package id; false when neither can be shown.
    virtual bool PopPackageWithFree(int packageId) = 0;
};
