/*
 * Moves a coin through a jump, a flight to the gold label and its arrival. Each entry into the
 * scene draws a new jump and fixes the target, so SetBattle must come before the node enters.
 * Update advances the phases, and OnMoveEnd pays the gold and detaches the node.
 */
#include "battle/FlyGold.h"

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "engine/core/Random.h"
#include "engine/render/Label.h"
#include "framework/YmUtils.h"

using engine::Random;
using engine::Vec2;

void FlyGold::OnOwnerEnter()
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    const int vx = Random::rangeInt(-200, 200);
    const int vy = Random::rangeInt(400, 1000);
    SetMotion(static_cast<float>(vx), static_cast<float>(vy), -2000.f);
    mFlyTarget = FindTarget();
    mFlyPhase = 0;
    // The landing line lies 50 to 100 units below the start, so the coin falls past its starting
    // height before it flies off.
    mLandY = owner->getPositionY() + static_cast<float>(Random::rangeInt(-100, -50));
}

Vec2 FlyGold::FindTarget() const
{
    engine::Node* owner = getOwner();
    BattleHud* hud = mFlow ? mFlow->GetHud() : nullptr;
    engine::Node* label = hud ? hud->GetGoldLabel() : nullptr;
    // The coin lives in its parent (the manager's node), so the target is taken in that space; while the
    // battle layer is at rest the two agree.
    engine::Node* space =
        owner->getParent() ? owner->getParent() : (mSpawner ? mSpawner->GetGameLayer() : nullptr);
    // With no label the target is the starting point: the coin flies back there after its jump and
    // still arrives.
    if (!label || !space) return owner->getPosition();
    return YmUtils::TransPoint(space, label, Vec2(-35, 5));
}

void FlyGold::Update(float dt)
{
    engine::Node* owner = getOwner();
    if (!owner) return;
    switch (mFlyPhase) {
    case 0:
        MotionUpdate(dt, 1.f);
        if (mSpeedY < 0.f && owner->getPositionY() < mLandY) mFlyPhase = 1;
        break;
    case 1:
        if (DistanceToPoint(mFlyTarget) > kArriveDistance) {
            MoveToPoint(mFlyTarget, dt * kFlySpeed);
        } else {
            // Set before the arrival runs, so a further update can't pay the same coin twice.
            mFlyPhase = 2;
            OnMoveEnd();
        }
        break;
    default:
        break;
    }
}

void FlyGold::OnMoveEnd()
{
    if (mFlow && mSpawner) {
        mSpawner->ShowFace(1);
        mFlow->PlayGoldEffect();
        mFlow->AddGold(mGoldValue);
    }
    YmUtils::PlaySound("Audio/Sound/Sound_jinbi.ogg");
    // Detached without clean-up so the pooled node can be used again; the next entry resets its
    // phase and motion.
    if (engine::Node* owner = getOwner()) owner->removeFromParentAndCleanup(false);
}
