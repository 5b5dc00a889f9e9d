#pragma once
// An item won from the treasure chest: its icon flies to the ship, where the
// HUD uses the item at once.
#include "battle/MoveObject.h"

class FlyGiftItem : public MoveObject {
public:
    YM_CREATE_FUNC(FlyGiftItem)

    static constexpr float kFlySpeed = 1000.f;
    static constexpr float kArriveDistance = 10.f;

    void Update(float dt) override;

    int mItemID = 0;

protected:
    FlyGiftItem() = default;
};
