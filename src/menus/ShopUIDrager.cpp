/*
 * Polls the input every frame and moves the current tab's row with the finger: a press stores the
 * distance to the row, holding applies it, and release ends the drag.
 */
#include "menus/ShopUIDrager.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "framework/YmInput.h"

using engine::Node;

void ShopUIDrager::Start()
{
    if (!mGoldGroup) mGoldGroup = findChildNode("Group_Gold");
    if (!mGemGroup) mGemGroup = findChildNode("Group_Gem");
}

void ShopUIDrager::SetTab(int tab)
{
    mShopTab = tab;
    // The stored distance belongs to the old row and would make the new one jump.
    mDragging = false;
}

Node* ShopUIDrager::CurrentGroup() const
{
    return mShopTab == 2 ? mGemGroup : mGoldGroup;
}

void ShopUIDrager::Update(float)
{
    YmInput* input = YmInput::getInstance();
    if (!input) return;
    Node* group = CurrentGroup();
    if (input->getMouseButtonDown(0) && group) {
        Node* touched = input->getTouchNode();
        // The strip itself or a buy button starts a drag; a card's picture does not.
        if (touched && (touched == getOwner() || touched->getName() == "Btn_Buy")) {
            mDragging = true;
            // A touch at 300 on a row at -50 stores 350; moving to 260 then puts the row at -90.
            mGrabOffset = input->position.x - group->getPositionX();
        }
    }
    // Testing the held state as well ends a drag whose release was not seen.
    if (input->getMouseButtonUp(0) || !input->getMouseButton(0)) {
        mDragging = false;
        return;
    }
    if (mDragging && group)
        group->setPositionX(std::max(kMinX, std::min(kMaxX, input->position.x - mGrabOffset)));
}
