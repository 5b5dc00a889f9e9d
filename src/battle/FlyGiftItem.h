#pragma once
// An item won from the treasure chest: its icon flies to the ship, where the
// HUD uses the item at once.
#include "battle/MoveObject.h"

class BattleFlow;

class FlyGiftItem : public MoveObject {
public:
    YM_CREATE_FUNC(FlyGiftItem)

    static constexpr float kFlySpeed = 1000.f;
    static constexpr float kArriveDistance = 10.f;

    void Update(float dt) override;

    int mItemID = 0;
    /// The ship it flies to and the HUD that uses the item; handed over by the battle that makes it.
    BattleFlow* mFlow = nullptr;

protected:
    FlyGiftItem() = default;
};
