#include "game/AppDelegate.h"

#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/View.h"
#include "framework/SceneManager.h"
#include "framework/YmAutoScale.h"
#include "game/RegAllComponents.h"
#include "game/StartupSteps.h"

using engine::Director;

namespace {
// Saves and settings are written in the background: the game waits for them only
// when it may be ended without a word (sent to the background) or is ending.
void FlushSaves()
{
    if (GameSaver::mInstance) GameSaver::mInstance->FlushSaves();
    engine::UserDefault::waitForWrites();
}
} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    FlushSaves();
}

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    if (!director->getView()) {
        // Only a bare desktop start lacks a view; the hosts normally install one.
        engine::View* view = engine::View::create("My Game");
        view->setFrameSize(float(engine::kDefaultFrameWidth), float(engine::kDefaultFrameHeight));
        director->setView(view);
    }
    YmAutoScale::ScaleScreen(FixWidth, 1024, 768);
    director->setDisplayStats(false);
    director->setAnimationInterval(engine::kFrameInterval);
    // The reader and both search paths are set up before the later steps that load tables, profile
    // and scene.
    StartupSteps::InstallResourceReader();
    engine::FileUtils::getInstance()->addSearchPath("res");
    engine::FileUtils::getInstance()->addSearchPath("res/Assets");
    // Scene files create components by name, so the names must be known before LoadScene.
    RegAllComponents();
    // The hooks between subsystems are in place before the first scene exists.
    StartupSteps::ConnectSubsystems();
    StartupSteps::CheckAllTables();
    StartupSteps::ReadProfile();
    StartupSteps::PostLoginEvent();
    SceneManager::getInstance()->LoadScene(ESceneName::Title);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    FlushSaves();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
}
