/*
 * Homes in on the ship and, once within 10 units, has the HUD use the item and removes the node.
 */
#include "battle/FlyGiftItem.h"

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"

void FlyGiftItem::Update(float dt)
{
    engine::Node* owner = getOwner();
    if (!owner || !mFlow) return;
    // Read every frame, so the item follows a moving ship.
    const engine::Vec2 ship = mFlow->GetPlayerPos();
    if (DistanceToPoint(ship) > kArriveDistance) {
        MoveToPoint(ship, dt * kFlySpeed);
        return;
    }
    // Keep this component alive past the removal below.
    engine::RefPtr<engine::Node> keep(owner);
    if (BattleHud* hud = mFlow->GetHud()) hud->UseItem(mItemID);
    owner->removeFromParent();
}
