/*
 * Keeps a rectangle on a node and enters it in the current scene's hit-test list while the node is
 * on stage. Entering sets up the rectangle and order once and joins the list; leaving the stage or
 * being removed from the node takes it out again.
 */
#include "framework/YmCollider.h"

#include "framework/YmEngine.h"
#include "framework/YmScene.h"

YmCollider* YmCollider::createWithZOrder(int z)
{
    YmCollider* c = create();
    // A "zOrder" argument, if there is one, replaces this value on the first entry.
    if (c) c->mZOrder = z;
    return c;
}

void YmCollider::OnOwnerEnter()
{
    // Arguments are applied on the first entry only; a collider that was
    // changed in code (e.g. deactivated) keeps that across re-entries.
    if (!hasArg("hasInit")) {
        mArgs["hasInit"] = engine::Value(1);
        if (hasArg("zOrder")) mZOrder = args("zOrder").asInt();
        if (hasArg("rect")) {
            mRect = engine::RectFromString(args("rect").asString());
        } else if (mOwner) {
            const engine::Size& s = mOwner->getContentSize();
            // Centred on the anchor: a 100 x 40 node gives (-50, -20, 100, 40).
            mRect = engine::Rect(-s.width / 2, -s.height / 2, s.width, s.height);
        }
    }
    // Joins only after mZOrder is set, because the scene lists colliders by it.
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) scene->addCollider(this);
}

void YmCollider::OnOwnerExit()
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) scene->removeCollider(this);
}

void YmCollider::onRemove()
{
    if (YmScene* scene = YmEngine::getInstance()->getCurrentScene()) scene->removeCollider(this);
    YmComponent::onRemove();
}

bool YmCollider::CotainsPoint(const engine::Vec2& point) const
{
    if (!mActive || !mOwner) return false;
    // The point is brought into the node's own space, so the rectangle follows the node's
    // movement, scale and rotation.
    return mRect.containsPoint(mOwner->convertToNodeSpaceAR(point));
}

engine::Vec2 YmCollider::GetWorldCentre() const
{
    return mOwner ? mOwner->convertToWorldSpaceAR(engine::Vec2(mRect.getMidX(), mRect.getMidY()))
                  : engine::Vec2();
}
