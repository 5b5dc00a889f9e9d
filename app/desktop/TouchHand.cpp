#include "TouchHand.h"

#include "ScreenReading.h"
#include "engine/platform/View.h"
#include "engine/scene/Node.h"
#include "framework/YmCollider.h"

namespace host {

void TouchHand::send(engine::View& view, Phase phase, intptr_t finger, const engine::Vec2& at)
{
    const engine::Vec2 px = view.designToPixel(at);
    intptr_t ids[1] = {finger};
    float xs[1] = {px.x}, ys[1] = {px.y};
    switch (phase) {
    case Phase::Begin:
        view.handleTouchesBegin(1, ids, xs, ys);
        break;
    case Phase::Move:
        view.handleTouchesMove(1, ids, xs, ys);
        break;
    case Phase::End:
        view.handleTouchesEnd(1, ids, xs, ys);
        break;
    }
}

void TouchHand::beginFrame(engine::View& view)
{
    if (!mTapDown) return;
    send(view, Phase::End, kTapFinger, mTapAt);
    mTapDown = false;
}

void TouchHand::hold(engine::View& view, const engine::Vec2& at)
{
    if (mHolding && at == mHeldAt) return;
    send(view, mHolding ? Phase::Move : Phase::Begin, kHoldFinger, at);
    mHolding = true;
    mHeldAt = at;
}

void TouchHand::release(engine::View& view)
{
    if (!mHolding) return;
    send(view, Phase::End, kHoldFinger, mHeldAt);
    mHolding = false;
}

bool TouchHand::tap(engine::View& view, const engine::Vec2& at)
{
    if (mTapDown) return false;
    send(view, Phase::Begin, kTapFinger, at);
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
        at = node->convertToWorldSpaceAR(engine::Vec2(collider->mRect.getMidX(), collider->mRect.getMidY()));
    else
        at = centreOf(node);
    return tap(view, at);
}

} // namespace host
