#pragma once
// A hit-test rectangle on a node, listed by the scene in z-order while the
// node is in the running scene.
#include "engine/core/Geometry.h"
#include "framework/YmComponent.h"

class YmCollider : public YmComponent {
public:
    YM_CREATE_FUNC(YmCollider)
    static YmCollider* createWithZOrder(int z);

    /// First entry: "zOrder" and "rect" arguments (else the content size centred on the anchor); then joins
    /// the list.
    void OnOwnerEnter() override;
    void OnOwnerExit() override;
    /// A collider taken off its node leaves the hit-test list at once.
    void onRemove() override;
    /// point in design coordinates; edges included; false while inactive. Visibility is not considered.
    bool CotainsPoint(const engine::Vec2& point) const;
    /// The middle of the rectangle in design coordinates: where a finger aims to press the node.
    engine::Vec2 GetWorldCentre() const;

    engine::Rect mRect; ///< owner coordinates relative to its anchor point
    int mZOrder = 0;
    bool mActive = true;

protected:
    YmCollider() = default;
};
