#pragma once
// Drags the current tab's row of shop cards sideways with the primary touch,
// within -200..0.
#include "framework/YmComponent.h"

class ShopUIDrager : public YmComponent {
public:
    YM_CREATE_FUNC(ShopUIDrager)

    static constexpr float kMinX = -200.f;
    static constexpr float kMaxX = 0.f;

    void Start() override;
    void Update(float dt) override;
    void SetTab(int tab);

    int mShopTab = 1;
    engine::Node* mGoldGroup = nullptr; ///< not owned
    engine::Node* mGemGroup = nullptr;  ///< not owned
    bool mDragging = false;
    float mGrabOffset = 0.f;

protected:
    ShopUIDrager() = default;
    engine::Node* CurrentGroup() const;
};
