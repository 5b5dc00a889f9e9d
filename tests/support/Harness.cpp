/*
 * Sets up a clean game process state for one test and drives it frame by frame with touches and
 * screenshots. The constructor resets what earlier tests left in the singletons, then installs a
 * new file reader, a temporary save folder and a view. Injected touches go to that view, and Step
 * runs the director's main loop with a fixed frame time. The destructor undoes this in a set
 * order. As the state is shared by the process, one harness has to end before the next begins.
 */
#include "support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/GameSaver.h"
#include "engine/app/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/input/Event.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/View.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "support/SharedGameState.h"

namespace kftest {

namespace {

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. The result ends
// in a slash, so file names can be appended directly; on failure it is empty.
std::string MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrafin-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

} // namespace

Harness::Harness(const HarnessOptions& options, const std::string& builtRoot)
{
    ResetSharedGameState();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    YmEngine::getInstance()->clearCurrentScene();
    SceneManager::getInstance()->mCurrentScene = ESceneName::None;
    SceneManager::getInstance()->mSceneStack.clear();

    // A plain reader each time: a test that installed the deciphering one
    // must not leak it into the next.
    engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setSearchPaths({});
    fu->setResourceRoot(options.resourceRoot.empty() ? builtRoot : options.resourceRoot);
    for (const auto& p : options.searchPaths)
        fu->addSearchPath(p);
    mWritableDir = MakeTempDir();
    fu->setWritablePath(mWritableDir);

    mView = engine::View::create("kestrafin-test");
    mView->retain();
    mView->setFrameSize(options.frame.width, options.frame.height);
    mView->setDesignResolutionSize(options.design.width, options.design.height,
                                   engine::ResolutionPolicy::SHOW_ALL);
    director->setView(mView);
    director->setAnimationInterval(kFrame);
    // Has to follow setView and the design size, which the visible size depends on.
    YmEngine::mWinSize = director->getVisibleSize();

    // Seeded last, so random numbers drawn during the set-up don't shift the sequence a test gets.
    engine::Random::seed(options.seed);
}

Harness::~Harness()
{
    // Before the scene goes: the shared dialogs point into it, a seam may be the test's own stand-in.
    ResetSharedGameState();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    YmEngine::getInstance()->clearCurrentScene();
    // Drained once the scene is cleared, so objects waiting in the pool go while the view is still
    // set.
    engine::AutoreleasePool::shared().drain();
    director->setView(nullptr);
    // The director has to let go of the backend before it is deleted. Without a screenshot
    // mSoftware is null and the delete does nothing.
    director->setRenderBackend(nullptr);
    delete mSoftware;
    if (mView) mView->release();
    // The game's saves and settings are written in the background: into this folder, before it goes.
    if (GameSaver::mInstance) GameSaver::mInstance->FlushSaves();
    engine::UserDefault::waitForWrites();
    // The path is empty if no folder could be made. The error code keeps a failed removal from
    // throwing out of the destructor.
    if (!mWritableDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(mWritableDir, ec);
    }
}

void Harness::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        engine::Director::getInstance()->mainLoop(kFrame);
}

// Creates the software backend on the first call and keeps it for later ones. The picture needs a
// drawn frame, so each call also moves the game on by one frame.
bool Harness::Screenshot(const std::string& path)
{
    if (!mSoftware) {
        mSoftware = new engine::SoftwareRenderBackend();
        engine::Director::getInstance()->setRenderBackend(mSoftware);
    }
    Step();
    return mSoftware->savePNG(path);
}

// Only injects the touch and runs no frame; the caller steps the game, as Tap does.
void Harness::TouchDown(const engine::Vec2& at, intptr_t id)
{
    mView->injectTouch(engine::EventTouch::EventCode::BEGAN, id, at);
}

void Harness::TouchMove(const engine::Vec2& at, intptr_t id)
{
    mView->injectTouch(engine::EventTouch::EventCode::MOVED, id, at);
}

void Harness::TouchUp(const engine::Vec2& at, intptr_t id)
{
    mView->injectTouch(engine::EventTouch::EventCode::ENDED, id, at);
}

void Harness::TouchCancel(const engine::Vec2& at, intptr_t id)
{
    mView->injectTouch(engine::EventTouch::EventCode::CANCELLED, id, at);
}

// Press and release fall into separate frames, and the second Step lets the game run once after
// the release. A tap therefore takes two frames of game time.
void Harness::Tap(const engine::Vec2& at, intptr_t id)
{
    TouchDown(at, id);
    Step();
    TouchUp(at, id);
    Step();
}

} // namespace kftest
