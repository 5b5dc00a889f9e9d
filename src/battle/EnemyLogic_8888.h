#pragma once
// The treasure chest: waits 13 seconds, then escapes over the top-left
// corner; killed, it pays a drawn reward (a package offer, an item or coins).
#include "battle/EnemyLogic.h"

class EnemyLogic_8888 : public EnemyLogic {
public:
    YM_CREATE_FUNC(EnemyLogic_8888)

    void OnUpdate() override;
    void OnKillDie() override;

    /// Pays the reward of outcome id (drawn per level) from the chest's position.
    void GiveReward(int id);

    static constexpr int kChestID = 8888;
    static constexpr float kWait = 13.f;
    static constexpr float kFleeSpeed = 800.f;

    int mChestPhase = 0;
    float mChestWait = kWait;

protected:
    EnemyLogic_8888() = default;
};
