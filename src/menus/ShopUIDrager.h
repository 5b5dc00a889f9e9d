#pragma once
// Drags the current tab's row of shop cards sideways with the primary touch,
// within -200..0. A drag may start anywhere on the strip, cards and their buy
// buttons included: once the finger has travelled further than a click
// allows, the button under it lets the touch go, so a drag never buys and a
// tap still does.
#include "engine/core/Ref.h"
#include "framework/YmComponent.h"

namespace engine {
class Node;
}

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
    /// True for the strip itself and anything on it.
    bool OnStrip(engine::Node* node) const;
    /// The node the drag started on lets go of its press.
    void LetTouchedGo();

    engine::RefPtr<engine::Node> mTouched; ///< where the drag started
    float mDownX = 0.f;
    bool mLetGo = false;
};
