#pragma once
// Boots a headless director with a 1136x640 design area for each test.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* director = engine::Director::getInstance();
        director->reset();
        view = engine::View::create("test");
        view->setFrameSize(1136, 640);
        view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::SHOW_ALL);
        director->setView(view);
    }
    void TearDown() override
    {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setView(nullptr);
        engine::AutoreleasePool::shared().drain();
    }
    /// Runs a scene and steps the frame that makes it current.
    engine::Scene* runScene()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(0.f);
        return scene;
    }
    void step(float dt, int frames = 1) { engine::Director::getInstance()->runFrames(frames, dt); }

    engine::View* view = nullptr;
};
