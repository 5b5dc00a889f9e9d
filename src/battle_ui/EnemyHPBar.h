#pragma once
// An enemy's small health bar: hidden at full health, shown for a second after
// each hit, then faded out.
#include "battle/BattleHud.h"
#include "framework/YmComponent.h"

namespace engine {
class Sequence;
}

class EnemyHPBar : public YmComponent, public BattleHPBar {
public:
    YM_CREATE_FUNC(EnemyHPBar)

    static constexpr int kShowActionTag = 888;

    void OnOwnerEnter() override;
    void SetHP(float hp, float fullHp) override;
    ~EnemyHPBar() override;

protected:
    EnemyHPBar() = default;

private:
    /// The second on show and the fade, made once and run again after each hit; retained.
    engine::Sequence* mShow = nullptr;
};
