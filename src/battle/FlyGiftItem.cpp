/*
 * Moves its node towards the player's position, read anew each frame so that a moving ship is
 * still reached, then has the item used and removes the node.
 */
#include "battle/FlyGiftItem.h"

#include "battle/BattleHud.h"
#include "battle/GameMainManager.h"

void FlyGiftItem::Update(float dt)
{
    engine::Node* owner = getOwner();
    GameMainManager* m = GameMainManager::getInstance();
    if (!owner || !m) return;
    if (DistanceToPoint(m->mPlayerPos) > kArriveDistance) {
        MoveToPoint(m->mPlayerPos, dt * kFlySpeed);
        return;
    }
    // Keep this component alive past the removal below.
    engine::RefPtr<engine::Node> keep(owner);
    if (m->mUIManager) m->mUIManager->UseItem(mItemID);
    owner->removeFromParent();
}
