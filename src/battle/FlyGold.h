#pragma once
// A coin dropped by a kill: it jumps, falls a little, then flies to the HUD's
// gold label; only its arrival adds the gold (with the face, the label's
// sparkle and the coin sound), and frees the node for the pool.
#include "battle/MoveObject.h"

class BattleFlow;
class BattleSpawner;

class FlyGold : public MoveObject {
public:
    YM_CREATE_FUNC(FlyGold)

    static constexpr const char* kPoolKey = "FlyGold";
    static constexpr const char* kFrame = "GameUI_baoshiUI_jinbi";
    static constexpr float kFlySpeed = 1000.f;
    static constexpr float kArriveDistance = 2.f;

    /// Where the coin's gold goes and the face it shows; the battle hands them over each time it puts the
    /// coin out, before the coin enters.
    void SetBattle(BattleFlow* flow, BattleSpawner* spawner)
    {
        mFlow = flow;
        mSpawner = spawner;
    }
    /// A new jump every time the node enters (pooled nodes are reused).
    void OnOwnerEnter() override;
    void Update(float dt) override;
    /// The arrival: face, gold sparkle, gold, sound; detaches the node without clean-up.
    void OnMoveEnd();

    int mFlyPhase = 0; ///< 0 jumping, 1 flying, 2 arrived
    int mGoldValue = 0;
    engine::Vec2 mFlyTarget; ///< in the coin's parent's coordinates
    float mLandY = 0.f;
    BattleFlow* mFlow = nullptr;       ///< not owned
    BattleSpawner* mSpawner = nullptr; ///< not owned

protected:
    FlyGold() = default;
    /// The gold label's point (-35, 5) in the coin's parent's coordinates; the node's own position when
    /// there is no HUD label.
    engine::Vec2 FindTarget() const;
};
