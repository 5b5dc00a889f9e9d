#pragma once
// The price pop-up ("Jsons/GameMain/PopPrice.json"): a currency icon and an
// amount that jump up, fall and vanish after 0.6 s.
#include "battle/MoveObject.h"

class GamePopPrice : public MoveObject {
public:
    YM_CREATE_FUNC(GamePopPrice)

    static constexpr const char* kFile = "Jsons/GameMain/PopPrice.json";
    static constexpr float kLifetime = 0.6f;

    void Start() override;
    void Update(float dt) override;
    /// Icon of price kind (1 gold, 2 gems) on "Icon_Price", amount "%d" on "Label_Price".
    void SetPrice(int kind, int amount);

protected:
    GamePopPrice() = default;
};
