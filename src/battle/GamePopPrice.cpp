/*
 * Launches a pop-up left and upward, advances it by the inherited motion and detaches its node
 * after kLifetime.
 */
#include "battle/GamePopPrice.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"

void GamePopPrice::Start()
{
    SetMotion(-100.f, 400.f, -2000.f);
    engine::Node* owner = getOwner();
    YmUtils::Invoke(owner, kLifetime, [owner]() { owner->removeFromParent(); });
}

void GamePopPrice::Update(float dt)
{
    // At scale 0.8 the upward speed of 400 drops by 1600 per second, so the rise peaks after about
    // 0.25 s.
    MotionUpdate(dt, 0.8f);
}

void GamePopPrice::SetPrice(int kind, int amount)
{
    if (auto* icon = findChildNode<engine::Sprite>("Icon_Price")) {
        const std::string frame = ResourceManager::GetIconName(kind);
        if (!frame.empty()) icon->setSpriteFrame(frame);
    }
    if (auto* label = findChildNode<engine::Label>("Label_Price")) label->setString(std::to_string(amount));
}
