#pragma once
// Turns the input layer's slot-0 flags into press, click and cancelled-click
// events for its own node (the topmost collider under the finger).
#include <cstdint>

#include "engine/core/Geometry.h"
#include "framework/YmComponent.h"

class YmInputChecker : public YmComponent {
public:
    /// A click is released at most this far (after truncation) from where it was pressed.
    static constexpr int kClickSlop = 4;

    void onAdd() override;
    void Update(float dt) override;

    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnPress() {}
    virtual void OnCancelClick() {}
    virtual void OnDrag(const engine::Vec2& delta) {}

    /// A tap made by code, as a finger's: pressed in this checker's next Update, clicked in the
    /// one after. A tap whose Update does not come on the next frame (the node left the scene
    /// or was paused) is forgotten (a press under way ends as a cancelled click).
    void QueueTap();
    /// Ends a press under way as a cancelled click, at once: a scrolling row that takes over the
    /// finger lets its button go (the pressed look undone, nothing sent on release).
    void LetGo();

    bool mPressing = false;
    engine::Vec2 mPressPos;

protected:
    YmInputChecker() = default;

private:
    uint64_t mLastUpdateFrame = 0; ///< director frame of the last Update
    enum class ETap { None, Queued, Pressed };
    ETap mTap = ETap::None;
    uint64_t mTapFrame = 0; ///< director frame of the tap's last stage
};
