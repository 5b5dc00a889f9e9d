/*
 * Adds a looping light to the button's node and remembers it, so that repeated starts do not stack
 * lights.
 */
#include "menus/BtnLightFX.h"

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmUtils.h"

void BtnLightFX::Start()
{
    engine::Node* owner = getOwner();
    // Start runs again after each attach: one light per button.
    if (!owner || (mLight && mLight->getParent() == owner)) return;
    // The armature can be built only once its folder's data is loaded.
    ResourceManager::PreloadSkeletonsFolder("Animation/BtnFx_1");
    skeleton::Armature* light = YmUtils::BuildSkeletonArmature("RollBtnFX");
    if (!light) {
        YM_LOG_WARN("menus", "armature RollBtnFX (Animation/BtnFx_1) is missing; %s has no light",
                    owner->getName().c_str());
        return;
    }
    light->getAnimation()->play("Idle");
    light->setPosition(0.f, 0.f);
    owner->addChild(light, 10);
    mLight = light;
}
