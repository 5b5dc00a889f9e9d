#pragma once
// The one place the host's players make touch events: a finger held and
// dragged (to fire), and quick taps with a second finger (buttons), lifted on
// the frame after they went down, as the game reads touches per frame.
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class View;
} // namespace engine

namespace host {

class TouchHand {
public:
    static constexpr intptr_t kHoldFinger = 1;
    static constexpr intptr_t kTapFinger = 2;

    /// Before a frame's decisions: lifts the tapping finger that went down on an earlier frame.
    void beginFrame(engine::View& view);

    /// Puts the holding finger down at `at`, or drags it there when it is down already.
    void hold(engine::View& view, const engine::Vec2& at);
    /// Lifts the holding finger (nothing when it is up).
    void release(engine::View& view);
    bool holding() const { return mHolding; }
    const engine::Vec2& heldAt() const { return mHeldAt; }

    /// A tap at `at` (design units); false while the last tap is still down (one thumb).
    bool tap(engine::View& view, const engine::Vec2& at);
    /// A tap on the middle of node's touch area; false when it is not shown or a tap is still down.
    bool tapNode(engine::View& view, engine::Node* node);
    bool tapping() const { return mTapDown; }

private:
    bool mHolding = false;
    engine::Vec2 mHeldAt;
    bool mTapDown = false;
    engine::Vec2 mTapAt;
};

} // namespace host
