#pragma once
// The laser gunner: shoots like a gunner and, every mArg_1 seconds of
// charge, fires a 2-second beam that hurts the ship in 20 ticks.
#include "battle/EnemyLogic_5.h"

class EnemyLaserFx;

class EnemyLogic_11 : public EnemyLogic_5 {
public:
    YM_CREATE_FUNC(EnemyLogic_11)

    void OnStart() override;
    void OnUpdate() override;

    /// Charge, fire and tick the beam (once the idle time is over).
    void UpdateLaser();
    /// Points the shown beam at mLaserTarget.
    void UpdateLaserAim();
    void ShowLaser(bool show);
    /// The beam's effect, made on first use; null when it cannot be made.
    EnemyLaserFx* GetLaserFX();

    float mLaserTick = 0.1f;
    float mLaserDuration = 2.f;
    engine::Vec2 mLaserTarget;
    float mLaserCharge = 0.f;
    int mLaserDamage = 0;
    float mLaserTickTimer = 0.f;
    int mLaserTicksLeft = 0;
    bool mLaserOn = false;
    EnemyLaserFx* mLaserFX = nullptr; ///< owned by its node inside the enemy's node

    /// The record's mArg_1: seconds of charge before each beam (read once at the start).
    float mLaserChargeTime = 0.f;

protected:
    EnemyLogic_11() = default;
    /// Ticks in one beam; 0 when the tick length is not positive.
    int LaserTickCount() const;
};
