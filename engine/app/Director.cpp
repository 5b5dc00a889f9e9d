/*
 * Drives the frame and the scene stack. Scene requests only edit the stack and mark a switch as
 * pending; mainLoop carries it out at the start of the next animated frame, so a scene may ask to
 * leave from its own update without being torn down while that code runs. The stack and
 * mRunningScene hold separate references, so a scene already popped stays alive until its exit
 * callback has run. Several requests before one frame collapse into a single switch to the last
 * target.
 */
#include "engine/app/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/action/ActionManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/View.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Scheduler key for the action manager's system update.
struct SystemKey : Ref {};
// The constructor and reset both register under this one address, and never deleting the key keeps
// that address valid for the life of the process.
Ref* actionManagerKey()
{
    static SystemKey* key = new SystemKey();
    return key;
}
} // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : mScheduler(new Scheduler()), mActionManager(new ActionManager()),
      mEventDispatcher(new EventDispatcher()), mRenderer(new Renderer()),
      mNullBackend(new NullRenderBackend()), mBackend(mNullBackend)
{
    // Actions advance before every other update, with the same scaled dt.
    mScheduler->scheduleUpdate(actionManagerKey(), Scheduler::PRIORITY_SYSTEM, false,
                               [this](float dt) { mActionManager->update(dt); });
}

Director::~Director()
{
    delete mEventDispatcher;
    delete mActionManager;
    delete mScheduler;
    delete mRenderer;
    delete mNullBackend;
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    if (mRunningScene || !mSceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (mSceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // Retaining first matters when the scene is already on top: releasing first could drop its
    // last reference before it is stored again.
    scene->retain();
    mSceneStack.back()->release();
    mSceneStack.back() = scene;
    mNextScene = scene;
    mSwitchPending = true;
    mCleanupRunning = true;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) return;
    scene->retain();
    mSceneStack.push_back(scene);
    mNextScene = scene;
    mSwitchPending = true;
    mCleanupRunning = false;
}

void Director::popScene()
{
    if (mSceneStack.empty()) return;
    mSceneStack.back()->release();
    mSceneStack.pop_back();
    // mNextScene borrows the stack's reference. Popping B from [A, B] makes A next; popping A as
    // well leaves null, and the switch then only exits the old scene.
    mNextScene = mSceneStack.empty() ? nullptr : mSceneStack.back();
    mSwitchPending = true;
    mCleanupRunning = true;
}

void Director::applySceneSwitch()
{
    if (!mSwitchPending) return;
    // The request is copied out and cleared before any callback runs, so a switch asked for in
    // onExit or onEnter survives and is applied next frame.
    mSwitchPending = false;
    Scene* old = mRunningScene; // the director's own reference
    Scene* next = mNextScene;
    mNextScene = nullptr;
    bool cleanupOld = mCleanupRunning;
    mCleanupRunning = false;
    // Pushing B over a running A and popping it before the next frame ends here with A as both:
    // nothing exits or enters.
    if (old == next) return;
    mSceneSwitched = true;
    if (old) {
        old->onExit();
        if (cleanupOld) old->cleanup();
    }
    mRunningScene = next;
    if (next) {
        next->retain();
        next->onEnter();
    }
    // The old scene is let go last, so it still exists while the new one enters.
    if (old) old->release();
}

void Director::setView(View* view)
{
    if (view) view->retain();
    if (mView) mView->release();
    mView = view;
}

Size Director::getWinSize() const
{
    return mView ? mView->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const
{
    return mView ? mView->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const
{
    return mView ? mView->getVisibleOrigin() : Vec2();
}

void Director::setRenderBackend(RenderBackend* backend)
{
    // Falling back here keeps mBackend non-null, which mainLoop relies on when it dereferences it
    // unchecked.
    mBackend = backend ? backend : mNullBackend;
}

void Director::mainLoop(float dt)
{
    // A clock hiccup (negative or NaN) must not run time backwards or poison every position.
    if (!(dt >= 0.f) || std::isinf(dt)) dt = 0.f;
    mDeltaTime = dt;
    if (mAnimating) {
        const auto t0 = std::chrono::steady_clock::now();
        applySceneSwitch();
        HttpClient::getInstance()->poll();
        mScheduler->update(dt);
        const auto t1 = std::chrono::steady_clock::now();
        mRenderer->beginFrame();
        if (mRunningScene) mRunningScene->visit(*mRenderer, AffineTransform::IDENTITY);
        Size frame = mView ? mView->getFrameSize() : Size();
        AffineTransform toPixels = mView ? mView->getDesignToPixelTransform() : AffineTransform::IDENTITY;
        mBackend->beginFrame(frame, toPixels, mClearColor);
        mRenderer->flush(*mBackend);
        mBackend->endFrame();
        const auto t2 = std::chrono::steady_clock::now();
        mLastUpdateSeconds = std::chrono::duration<double>(t1 - t0).count();
        mLastDrawSeconds = std::chrono::duration<double>(t2 - t1).count();
        ++mTotalFrames;
    } else {
        // A pending switch waits until animation starts again, and the frame count stands still.
        HttpClient::getInstance()->poll();
    }
    AutoreleasePool::shared().drain();
    // Tested after the drain, so references held only by the autorelease pool no longer make the
    // old scene's images look used.
    if (mSceneSwitched) {
        // The screen left is gone now: what only it showed leaves memory, so a long session
        // keeps what its current screen needs, not every image it ever saw.
        mSceneSwitched = false;
        if (mSceneLeftHook) mSceneLeftHook();
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        TextureCache::getInstance()->removeUnusedTextures();
#ifdef __GLIBC__
        // Decoded images are large: give the pages they leave free back rather than keep them for a
        // process that may not need them again (glibc keeps freed heap pages otherwise).
        malloc_trim(0);
#endif
    }
}

void Director::runFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        mainLoop(dt);
}

void Director::reset()
{
    if (mRunningScene) {
        Scene* old = mRunningScene;
        // Cleared before the callbacks, so code run by onExit or cleanup already finds no running
        // scene.
        mRunningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    for (Scene* s : mSceneStack)
        s->release();
    mSceneStack.clear();
    mNextScene = nullptr;
    mSwitchPending = false;
    mCleanupRunning = false;
    mEventDispatcher->removeAllEventListeners();
    mEventDispatcher->setEnabled(true);
    mActionManager->removeAllActions();
    mScheduler->unscheduleAll();
    mScheduler->setTimeScale(1.f);
    // unscheduleAll dropped the action manager's update as well, so the constructor's registration
    // is repeated; without it no action would advance after a reset.
    mScheduler->scheduleUpdate(actionManagerKey(), Scheduler::PRIORITY_SYSTEM, false,
                               [this](float dt) { mActionManager->update(dt); });
    HttpClient::destroyInstance();
    mBackend = mNullBackend;
    mAnimating = true;
    mTotalFrames = 0;
    mDeltaTime = 0.f;
    AutoreleasePool::shared().drain();
}

} // namespace engine
