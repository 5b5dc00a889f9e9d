/*
 * Drags the current row of cards by polling YmInput in Update. A press on the strip records the
 * gap between finger and row, and later frames place the row by that gap until the button is up.
 * SetTab drops a drag under way, so it can't carry over to the other tab's row.
 */
#include "menus/ShopUIDrager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "framework/YmInput.h"
#include "framework/YmInputChecker.h"

using engine::Node;

void ShopUIDrager::Start()
{
    if (!mGoldGroup) mGoldGroup = findChildNode("Group_Gold");
    if (!mGemGroup) mGemGroup = findChildNode("Group_Gem");
}

void ShopUIDrager::SetTab(int tab)
{
    mShopTab = tab;
    mDragging = false;
    mTouched = nullptr;
}

Node* ShopUIDrager::CurrentGroup() const
{
    return mShopTab == 2 ? mGemGroup : mGoldGroup;
}

bool ShopUIDrager::OnStrip(Node* node) const
{
    for (Node* n = node; n; n = n->getParent())
        if (n == getOwner()) return true;
    return false;
}

void ShopUIDrager::LetTouchedGo()
{
    // Set even without a touched node, so the release is attempted once per drag.
    mLetGo = true;
    if (!mTouched) return;
    for (engine::Component* c : mTouched->getComponents())
        if (auto* checker = dynamic_cast<YmInputChecker*>(c)) checker->LetGo();
}

void ShopUIDrager::Update(float)
{
    YmInput* input = YmInput::getInstance();
    if (!input) return;
    Node* group = CurrentGroup();
    if (input->getMouseButtonDown(0) && group) {
        Node* touched = input->getTouchNode();
        if (touched && OnStrip(touched)) {
            mDragging = true;
            mGrabOffset = input->position.x - group->getPositionX();
            mTouched = touched;
            mDownX = input->position.x;
            mLetGo = false;
        }
    }
    if (input->getMouseButtonUp(0) || !input->getMouseButton(0)) {
        mDragging = false;
        mTouched = nullptr;
        return;
    }
    if (!mDragging || !group) return;
    // The click rule's distance, truncated as it truncates.
    if (!mLetGo && static_cast<int>(std::fabs(input->position.x - mDownX)) > YmInputChecker::kClickSlop)
        LetTouchedGo();
    // Pressed at 300 with the row at -50, the gap is 350: a finger at 220 puts the row at -130,
    // and one at 100 would give -250, held at -200.
    group->setPositionX(std::max(kMinX, std::min(kMaxX, input->position.x - mGrabOffset)));
}
