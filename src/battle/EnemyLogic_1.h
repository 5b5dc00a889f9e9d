#pragma once
// The rammer: follows its motion to the ship, hits it and dies there. Listed
// rammers raise a pulsing warning sign once they are past x 600. Enemy shots
// use this behaviour too.
#include "battle/EnemyLogic.h"

namespace engine {
class Sprite;
}

class EnemyLogic_1 : public EnemyLogic {
public:
    YM_CREATE_FUNC(EnemyLogic_1)

    void OnUpdate() override;
    void EffectAttack() override;
    /// Adds the warning sign once the enemy is past x 600.
    void CheckWarning();

    static constexpr float kWarningX = 600.f;

    engine::Sprite* mWarningSprite = nullptr; ///< a child of the enemy's node, or none

protected:
    EnemyLogic_1() = default;

private:
    bool mWarningTried = false;
};
