/*
 * Builds the scenes that screens run in and hands them to the director, with a table of factories
 * by name to make their components. A screen takes two steps: createComponentScene makes a scene
 * with its main layer and marks it current, then loadScene or pushScene passes it to the director.
 * The current scene can therefore be ahead of the one the director is running. The overloads that
 * take only a name go through the factory table first, and log a warning without touching the
 * current scene when the name is unknown.
 */
#include "framework/YmEngine.h"

#include <cstdio>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"
#include "framework/YmComponent.h"
#include "framework/YmNodeReader.h"
#include "framework/YmScene.h"

using engine::Director;
using engine::Node;

engine::Size YmEngine::mWinSize;

YmEngine* YmEngine::getInstance()
{
    static YmEngine* instance = new YmEngine();
    return instance;
}

YmEngine::YmEngine()
{
    // Read once: until the first getInstance call, getWinSize and getWinPoint work on a
    // default-constructed size, and a later change of the visible size does not reach them.
    mWinSize = Director::getInstance()->getVisibleSize();
}

std::vector<std::string> YmEngine::getRegisteredNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : mFactories)
        names.push_back(entry.first);
    return names;
}

void YmEngine::addComponentFunc(const std::string& name, Factory factory)
{
    // An empty std::function would throw when getComponent calls it, so it never enters the table.
    if (!factory) return;
    mFactories.emplace(name, std::move(factory)); // the first registration stays
}

YmComponent* YmEngine::getComponent(const std::string& name) const
{
    auto it = mFactories.find(name);
    return it == mFactories.end() ? nullptr : it->second();
}

YmScene* YmEngine::createComponentScene(YmComponent* component)
{
    YmScene* scene = YmScene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName("MainLayer");
    scene->addChild(layer, 0, 0);
    scene->mMainLayer = layer;
    // Held so that the bus outlives the hand-over to the director. The old
    // one is forgotten before it is released: components detached while it is
    // destroyed must not reach it through getCurrentScene.
    scene->retain();
    YmScene* old = mCurrentScene;
    mCurrentScene = scene;
    if (old) old->release();
    // Attached only after mCurrentScene has changed, so a component that joins the bus while being
    // attached joins this scene's list and not the old one's.
    if (component) layer->addComponent(component);
    return scene;
}

void YmEngine::clearCurrentScene()
{
    // Same order as in createComponentScene: the pointer is cleared before the release, so code
    // run by the scene's destruction finds no current scene.
    YmScene* old = mCurrentScene;
    mCurrentScene = nullptr;
    if (old) old->release();
}

void YmEngine::loadScene(YmScene* scene)
{
    if (!scene) return;
    Director* director = Director::getInstance();
    // A scene still waiting to run counts like a running one; runWithScene is used only when the
    // director has neither.
    if (director->getRunningScene() || director->getNextScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void YmEngine::loadLevel(const std::string& file)
{
    YmScene* scene = createComponentScene(nullptr);
    // A file that gives no node still leads to a screen: the main layer stays empty, the level
    // name changes and the scene is shown.
    if (Node* node = YmNodeReader::ReadNodeFromJson(file)) {
        scene->mMainLayer->addChild(node);
        // Replaces the position the file gave the top node. In a 960 by 640 window it lands on
        // (480, 320), the point UIAnchor offsets are measured from.
        node->setPosition(getWinPoint(0.5f, 0.5f));
    }
    mCurrentLevelName = file;
    YM_LOG_DEBUG("framework", "screen from scene file %s", file.c_str());
    loadScene(scene);
}

void YmEngine::loadComponentLevel(YmComponent* component, const std::string& name)
{
    YmScene* scene = createComponentScene(component);
    mCurrentLevelName = name;
    YM_LOG_DEBUG("framework", "screen of component %s", name.c_str());
    loadScene(scene);
}

void YmEngine::loadComponentLevel(const std::string& name)
{
    if (YmComponent* component = getComponent(name))
        loadComponentLevel(component, name);
    else
        YM_LOG_WARN("framework", "no component '%s' is registered to load as a screen", name.c_str());
}

void YmEngine::pushScene(YmScene* scene)
{
    if (!scene) return;
    Director* director = Director::getInstance();
    if (director->getRunningScene() || director->getNextScene())
        director->pushScene(scene);
    else
        director->runWithScene(scene);
}

void YmEngine::pushComponentLevel(YmComponent* component, const std::string& name)
{
    YmScene* scene = createComponentScene(component);
    mCurrentLevelName = name;
    YM_LOG_DEBUG("framework", "screen of component %s pushed", name.c_str());
    pushScene(scene);
}

void YmEngine::pushComponentLevel(const std::string& name)
{
    if (YmComponent* component = getComponent(name))
        pushComponentLevel(component, name);
    else
        YM_LOG_WARN("framework", "no component '%s' is registered to push as a screen", name.c_str());
}

void YmEngine::popScene()
{
    Director::getInstance()->popScene();
}

engine::Vec2 YmEngine::getWinPoint(float fx, float fy)
{
    return engine::Vec2(fx * mWinSize.width, fy * mWinSize.height);
}

int YmEngine::printSceneGraph(Node* node, int depth)
{
    if (!node) node = mCurrentScene;
    if (!node) return 0;
    for (int i = 0; i < depth; ++i)
        std::printf("\t");
    std::printf(" .%s_%d\n", node->getName().c_str(), node->getTag());
    int count = 1;
    for (Node* child : node->getChildren())
        count += printSceneGraph(child, depth + 1);
    // The node itself plus its whole subtree: a node with two childless children returns 3.
    return count;
}
