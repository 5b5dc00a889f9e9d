/*
 * Drives SceneManager through loads, pushes and pops and checks that three things agree: its own
 * mCurrentScene and mSceneStack, the scene and level name held by YmEngine, and the scene the
 * director is running. YmEngine changes as soon as a load is called, but the director is compared
 * only after a frame has been stepped. The manager is a singleton shared by the tests, so the
 * fixture resets its state before each one.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "support/Harness.h"

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    // The singleton outlives a test, so a leftover stack entry would break the size checks and the
    // empty pop below.
    void SetUp() override
    {
        sm->mSceneStack.clear();
        sm->mCurrentScene = ESceneName::None;
    }
    kftest::Harness h; // the built tree: scene files may or may not be there yet
    SceneManager* sm = SceneManager::getInstance();
};

TEST_F(SceneManagerTest, EveryScreenLoadsItsSceneFile)
{
    struct Case {
        ESceneName name;
        const char* file;
    };
    const Case cases[] = {{ESceneName::Title, "Jsons/TitleManager.json"},
                          {ESceneName::Store, "Jsons/StoreUI.json"},
                          {ESceneName::Battle, "Jsons/GameMainManager.json"},
                          {ESceneName::Map, "Jsons/MapUI.json"},
                          {ESceneName::LevelEditor, "Jsons/LevelEditor.json"}};
    for (const auto& c : cases) {
        // Taken before the load, so that the check below proves a new scene object was made and
        // not just the name changed.
        YmScene* before = YmEngine::getInstance()->getCurrentScene();
        sm->LoadScene(c.name);
        EXPECT_EQ(sm->mCurrentScene, c.name);
        EXPECT_NE(YmEngine::getInstance()->getCurrentScene(), before);
        EXPECT_EQ(YmEngine::getInstance()->getCurrentLevelName(), c.file);
        // The director switches scenes in the frame, so its running scene is compared only after
        // this step.
        h.Step();
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(),
                  YmEngine::getInstance()->getCurrentScene());
    }
}

TEST_F(SceneManagerTest, TwoLoadsWithinOneFrameShowTheLastOne)
{
    sm->LoadScene(ESceneName::Title);
    sm->LoadScene(ESceneName::Map);
    h.Step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), YmEngine::getInstance()->getCurrentScene());
    sm->LoadScene(ESceneName::Store);
    sm->LoadScene(ESceneName::Battle);
    h.Step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), YmEngine::getInstance()->getCurrentScene());
    EXPECT_EQ(YmEngine::getInstance()->getCurrentLevelName(), "Jsons/GameMainManager.json");
}

TEST_F(SceneManagerTest, OutOfRangeChangesTheValueButLoadsNothing)
{
    sm->LoadScene(ESceneName::Map);
    h.Step();
    YmScene* shown = YmEngine::getInstance()->getCurrentScene();
    // No screen has the value 9. The manager still records it, while the Map scene stays both
    // current and running.
    sm->LoadScene(static_cast<ESceneName>(9));
    h.Step();
    EXPECT_EQ(static_cast<int>(sm->mCurrentScene), 9);
    EXPECT_EQ(YmEngine::getInstance()->getCurrentScene(), shown);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), shown);
}

TEST_F(SceneManagerTest, PushThenPopReturnsAndEmptyPopIsANoOp)
{
    sm->LoadScene(ESceneName::Map);
    sm->PushScene(ESceneName::Store);
    EXPECT_EQ(sm->mCurrentScene, ESceneName::Store);
    ASSERT_EQ(sm->mSceneStack.size(), 1u);
    EXPECT_EQ(sm->mSceneStack.back(), ESceneName::Map);
    sm->PopScene();
    EXPECT_EQ(sm->mCurrentScene, ESceneName::Map);
    EXPECT_TRUE(sm->mSceneStack.empty());
    EXPECT_EQ(YmEngine::getInstance()->getCurrentLevelName(), "Jsons/MapUI.json");
    // The stack is empty here, so this second pop must leave Map as the current scene.
    sm->PopScene();
    EXPECT_EQ(sm->mCurrentScene, ESceneName::Map);

    // A load after a push leaves the pushed entry in place.
    sm->PushScene(ESceneName::Store);
    // The stack still holds Map from the push, so the pop goes back to Map, not to Store, which
    // the load replaced.
    sm->LoadScene(ESceneName::Battle);
    ASSERT_EQ(sm->mSceneStack.size(), 1u);
    sm->PopScene();
    EXPECT_EQ(sm->mCurrentScene, ESceneName::Map);
}

} // namespace
