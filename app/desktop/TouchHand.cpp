/*
 * Drives two independent fingers, one that holds and drags and one that taps, under separate ids
 * so a button can be tapped while the other finger stays down. Points come in design units and are
 * turned into pixels by the view. A tap spans two calls: tap() puts the finger down and a later
 * beginFrame() lifts it at the same point. Until then further taps are refused.
 */
#include "TouchHand.h"

#include "ScreenReading.h"
#include "engine/platform/View.h"
#include "engine/scene/Node.h"
#include "framework/YmCollider.h"

namespace host {

void TouchHand::beginFrame(engine::View& view)
{
    if (!mTapDown) return;
    view.injectTouch(engine::EventTouch::EventCode::ENDED, kTapFinger, view.throughPixels(mTapAt));
    mTapDown = false;
}

void TouchHand::hold(engine::View& view, const engine::Vec2& at)
{
    // A finger that hasn't moved sends nothing, so calling this each frame with one point gives a
    // single BEGAN.
    if (mHolding && at == mHeldAt) return;
    view.injectTouch(mHolding ? engine::EventTouch::EventCode::MOVED : engine::EventTouch::EventCode::BEGAN,
                     kHoldFinger, view.throughPixels(at));
    mHolding = true;
    mHeldAt = at;
}

void TouchHand::release(engine::View& view)
{
    if (!mHolding) return;
    view.injectTouch(engine::EventTouch::EventCode::ENDED, kHoldFinger, view.throughPixels(mHeldAt));
    mHolding = false;
}

bool TouchHand::tap(engine::View& view, const engine::Vec2& at)
{
    if (mTapDown) return false;
    view.injectTouch(engine::EventTouch::EventCode::BEGAN, kTapFinger, view.throughPixels(at));
    mTapDown = true;
    mTapAt = at;
    return true;
}

bool TouchHand::tapNode(engine::View& view, engine::Node* node)
{
    if (mTapDown || !node || !node->isRunning() || !shownOnScreen(node)) return false;
    // A button answers where its collider lies, which may differ from its picture's box.
    engine::Vec2 at;
    if (auto* collider = dynamic_cast<YmCollider*>(node->getComponent("YmCollider")))
        at = collider->GetWorldCentre();
    else
        at = centreOf(node);
    return tap(view, at);
}

} // namespace host
