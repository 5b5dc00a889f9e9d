#pragma once
// Approach and charge: in from the right to x 800, then straight at the
// enemy's attack point, always accelerating.
#include "battle/EnemyMotion.h"

class EnemyMotion_1 : public EnemyMotion {
public:
    explicit EnemyMotion_1(EnemyLogic* enemy) : EnemyMotion(enemy) {}
    bool HasMotionEnd() override;
    void Update(float dt) override;

    static constexpr float kEntryX = 800.f;
    static constexpr float kArrive = 5.f;
};
