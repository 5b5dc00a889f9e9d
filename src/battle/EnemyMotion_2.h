#pragma once
// Sine wave: leftwards, bobbing 50 units about the start height.
#include "battle/EnemyMotion.h"

class EnemyMotion_2 : public EnemyMotion {
public:
    explicit EnemyMotion_2(EnemyLogic* enemy) : EnemyMotion(enemy) {}
    bool HasMotionEnd() override;
    void Start() override;
    void Update(float dt) override;

    float mStartY = 0.f;
};
