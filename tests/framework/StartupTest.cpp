/*
 * Runs the application's own start-up and checks what it leaves behind: design resolution, frame
 * interval, search paths, registered components and the title scene. It then steps a few frames to
 * see that scene running with its top node, and finally sends the application to the background
 * and back to check that the animation stops and resumes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "framework/SceneManager.h"
#include "framework/YmAutoScale.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "game/AppDelegate.h"
#include "support/Harness.h"

namespace {

TEST(Startup, RealSequenceReachesTheTitleScreen)
{
    kftest::HarnessOptions opt;
    opt.frame = engine::Size(1920, 1080);
    opt.searchPaths = {}; // the start-up adds its own
    kftest::Harness h(opt);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    engine::Director* d = engine::Director::getInstance();
    // The 1920 x 1080 frame keeps the width of 1024, so the height is 1024 * 1080 / 1920 = 576.
    EXPECT_EQ(d->getView()->getDesignResolutionSize(), engine::Size(1024, 576));
    EXPECT_FLOAT_EQ(YmAutoScale::mAutoHeight, 576);
    EXPECT_NEAR(d->getAnimationInterval(), 1.0 / 45.0, 1e-9);
    EXPECT_FALSE(d->isDisplayStats());
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // The next two checks index from the end, so fewer than two paths must stop the test here.
    // They also fix the order: res/Assets comes last.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_NE(paths[paths.size() - 2].find("res"), std::string::npos);
    EXPECT_NE(paths.back().find("res/Assets"), std::string::npos);
    for (const char* name : {"YmCollider", "YmButtonMessage", "YmButtonScale", "YmTweenComponent"})
        EXPECT_TRUE(YmEngine::getInstance()->isRegistered(name)) << name;
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Title);
    EXPECT_EQ(YmEngine::getInstance()->getCurrentLevelName(), "Jsons/TitleManager.json");

    h.Step(3);
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    EXPECT_EQ(d->getRunningScene(), scene);
    // The built tree has the title screen's file: its top node is on show.
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist("Jsons/TitleManager.json"));
    EXPECT_NE(scene->findNode("//TitleManager"), nullptr);

    // The screenshot is written only when the variable is set; no check depends on it.
    if (const char* keep = std::getenv("KESTRAFIN_KEEP_SHOTS"))
        h.Screenshot(std::string(keep) + "/framework_title.png");

    app.applicationDidEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
}

} // namespace
