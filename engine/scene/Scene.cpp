/*
 * Builds a root node sized to the visible area; create() hands it out autoreleased, or deletes it
 * and returns null when init() fails.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Services.h"

namespace engine {

Scene::Scene()
{
    mIgnoreAnchorPointForPosition = true;
    mAnchorPoint = Vec2(0.5f, 0.5f);
}

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    setContentSize(services::visibleSize());
    return true;
}

} // namespace engine
