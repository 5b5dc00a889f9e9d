#pragma once
// The battle's course as its objects take part in it: its state and mode, the
// ship, its pet, health, gold, the HUD, and the battle's start, end, pause and
// offers. The manager implements it and hands it to the objects it makes.
#include <functional>

#include "battle/GameMode.h"
#include "battle/GameState.h"
#include "engine/core/Geometry.h"

class BattleHud;
class PlayerLogic;

class BattleFlow {
public:
    virtual ~BattleFlow() = default;

    virtual EGameState GetGameState() const = 0;
    virtual EGameMode GetGameMode() const = 0;
    /// f for a delayed or deferred call: it runs only while this battle is still the current one, so f may
    /// use it.
    virtual std::function<void()> Guarded(std::function<void()> f) const = 0;

    /// The HUD of this battle, or null when the battle has none (tests, a scene without it).
    virtual BattleHud* GetHud() const = 0;
    /// The ship, or null before it is built.
    virtual PlayerLogic* GetPlayer() const = 0;
    /// The battle's own time scale (slow time), apart from the engine's.
    virtual float GetTimeScale() const = 0;
    /// seconds > 0: the battle runs at the slow scale for that many real seconds, with the frost overlay.
    virtual void SetSlowTime(float seconds) = 0;
    /// Where the ship stands in the game layer.
    virtual engine::Vec2 GetPlayerPos() const = 0;
    /// Whether the ship's automatic fire (an item's) is running.
    virtual bool IsAutoShooting() const = 0;
    virtual void SetAutoShoot(float seconds) = 0;
    /// The pet petId at level beside the ship, replacing the one there.
    virtual void InitPet(int petId, int level) = 0;

    /// Hurts the ship; ignored unless the battle is being played.
    virtual void HurtPlayer(int amount) = 0;
    virtual void AddHP(int amount) = 0;
    virtual void AddGold(int amount) = 0;
    virtual void PlayGoldEffect() = 0;

    /// Starts the level script; the battle is being played from here (EGameState::Playing).
    virtual void StartGame() = 0;
    virtual void ShowGameWin(bool flag) = 0;
    virtual void OnPlayerDie() = 0;
    /// The revive was paid for: the battle is played again with the ship at full health.
    virtual void ReviveShip() = 0;
    /// Records a lost battle (result and save).
    virtual void LevelFailed() = 0;
    virtual void PauseGame(bool paused) = 0;
    /// The pause of the pause button: the battle stops and the pause dialog shows (and, once, an offer).
    virtual void ShowGamePause(bool paused) = 0;
    /// Offers package id and pauses until it closes; false (nothing shown, no pause) when id has no dialog.
    virtual bool PopPackage(int packageId) = 0;
    /// A free package offer first, then package id; false when neither can be shown.
    virtual bool PopPackageWithFree(int packageId) = 0;
    /// The shop at page; the battle pauses until it closes.
    virtual void ShowShop(int page) = 0;
};
