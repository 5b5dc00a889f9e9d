#pragma once
// What the host's players read off the screen: nodes by name, whether a node
// is shown (it and every ancestor visible), and where its middle lies.
#include <string>

#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"

namespace host {

/// The first node of that name in root's tree, depth first (root included); null when none.
inline engine::Node* findNamed(engine::Node* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = findNamed(child, name)) return hit;
    return nullptr;
}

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
    return at.x >= 0.f && at.y >= 0.f && at.x <= YmAutoScale::mAutoWidth && at.y <= YmAutoScale::mAutoHeight;
}

} // namespace host
