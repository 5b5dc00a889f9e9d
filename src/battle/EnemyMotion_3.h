#pragma once
// Wander: from one random point of the right part of the field to the next.
#include "battle/EnemyMotion.h"
#include "engine/core/Geometry.h"

class EnemyMotion_3 : public EnemyMotion {
public:
    explicit EnemyMotion_3(EnemyLogic* enemy) : EnemyMotion(enemy) {}
    void Start() override;
    void Update(float dt) override;

    /// A new point in [500, 1000) x [100, 500).
    void PickTarget();

    engine::Vec2 mMoveTarget;
};
