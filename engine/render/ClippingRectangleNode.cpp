/*
 * Clips a node's children by pushing a scissor around the base visit; when clipping is disabled it
 * visits them without one, and an invisible node is skipped.
 */
#include "engine/render/ClippingRectangleNode.h"

#include "engine/render/backend/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create()
{
    auto* n = new ClippingRectangleNode();
    n->init();
    n->autorelease();
    return n;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion)
{
    ClippingRectangleNode* n = create();
    n->setClippingRegion(clippingRegion);
    return n;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    if (!mEnabled) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    renderer.pushScissor(nodeToWorld.apply(mRegion));
    // The base visit takes the parent's transform, as this override does; nodeToWorld only places
    // the scissor.
    Node::visit(renderer, parentToWorld);
    renderer.popScissor();
}

} // namespace engine
