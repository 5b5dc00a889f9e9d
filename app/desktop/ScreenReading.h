#pragma once
// What the host's players read off the screen: whether a node is shown (it and
// every ancestor visible), and where its middle lies. Nodes by name come from
// Node::getChildByPath("//Name").

#include "engine/scene/Node.h"
#include "game/BattleView.h"

namespace host {

/// True when node and every ancestor are visible.
inline bool shownOnScreen(engine::Node* node)
{
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

/// The middle of node's box in design units.
inline engine::Vec2 centreOf(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

/// True when the point lies on the screen (buttons parked far off it do not).
inline bool insideScreen(const engine::Vec2& at)
{
    const engine::Size screen = BattleView::Screen();
    return at.x >= 0.f && at.y >= 0.f && at.x <= screen.width && at.y <= screen.height;
}

} // namespace host
