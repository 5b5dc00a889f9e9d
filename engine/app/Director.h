#pragma once
// The director owns the frame: scene stack, scheduler, action manager, event
// dispatcher and renderer. mainLoop(dt) is one frame, in this order: apply a
// pending scene switch, poll HTTP, update the scheduler (actions included,
// time-scaled), draw the running scene, flush to the backend, drain the
// autorelease pool.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class NullRenderBackend;
class RenderBackend;
class Renderer;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();

    /// The first scene; it starts running at the next frame.
    void runWithScene(Scene* scene);
    /// Replaces the running scene (it is exited and cleaned up) at the next frame.
    void replaceScene(Scene* scene);
    /// Suspends the running scene (exited, kept) and runs scene at the next frame.
    void pushScene(Scene* scene);
    /// Drops the running scene and resumes the one below it at the next frame;
    /// with none below, nothing runs any more.
    void popScene();
    Scene* getRunningScene() const { return mRunningScene; }
    /// Scene that will run after the next switch, or null.
    Scene* getNextScene() const { return mNextScene; }
    size_t getSceneStackSize() const { return mSceneStack.size(); }

    /// Not owned.
    void setView(View* view);
    View* getView() const { return mView; }
    /// Design units (the design resolution, or the frame size without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    /// Seconds between frames a host aims for; kFrameInterval unless changed.
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    /// While stopped, mainLoop only polls HTTP and drains the autorelease pool.
    void startAnimation() { mAnimating = true; }
    void stopAnimation() { mAnimating = false; }
    bool isAnimating() const { return mAnimating; }
    void setDisplayStats(bool display) { mDisplayStats = display; }
    bool isDisplayStats() const { return mDisplayStats; }

    Scheduler* getScheduler() const { return mScheduler; }
    ActionManager* getActionManager() const { return mActionManager; }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher; }
    Renderer* getRenderer() const { return mRenderer; }
    /// Not owned; null restores the built-in null backend.
    void setRenderBackend(RenderBackend* backend);
    RenderBackend* getRenderBackend() const { return mBackend; }
    /// Runs after a frame in which the running scene was replaced, once the scene left is gone and
    /// before the sprite-frame and texture caches drop what nothing shows: for caches above the
    /// engine's (the skeleton runtime's) to let go of images no longer shown.
    void setSceneLeftHook(std::function<void()> hook) { mSceneLeftHook = std::move(hook); }
    void setClearColor(const Color4B& color) { mClearColor = color; }
    const Color4B& getClearColor() const { return mClearColor; }

    /// One frame of dt seconds (unscaled).
    void mainLoop(float dt);
    /// Fixed-step headless run of frames at dt each.
    void runFrames(int frames, float dt);
    uint64_t getTotalFrames() const { return mTotalFrames; }
    /// dt of the last frame, unscaled.
    float getDeltaTime() const { return mDeltaTime; }
    /// CPU seconds the last frame spent updating (input, scheduler, actions) and drawing (visit, flush).
    double getLastUpdateSeconds() const { return mLastUpdateSeconds; }
    double getLastDrawSeconds() const { return mLastDrawSeconds; }

    /// Ends every scene, clears listeners, schedules, actions and the pool (tests).
    void reset();

private:
    Director();
    ~Director();
    void applySceneSwitch();

    Scene* mRunningScene = nullptr; ///< retained (its own reference, apart from the stack)
    Scene* mNextScene = nullptr;    ///< retained while pending
    bool mSwitchPending = false;
    bool mCleanupRunning = false;
    bool mSceneSwitched = false; ///< a switch ran this frame: drop cached images nothing shows after it
    std::function<void()> mSceneLeftHook;
    std::vector<Scene*> mSceneStack; ///< retained

    View* mView = nullptr;
    Scheduler* mScheduler;
    ActionManager* mActionManager;
    EventDispatcher* mEventDispatcher;
    Renderer* mRenderer;
    NullRenderBackend* mNullBackend;
    RenderBackend* mBackend;
    Color4B mClearColor{0, 0, 0, 255};
    double mAnimationInterval = kFrameInterval;
    bool mAnimating = true;
    bool mDisplayStats = false;
    uint64_t mTotalFrames = 0;
    float mDeltaTime = 0.f;
    double mLastUpdateSeconds = 0.0, mLastDrawSeconds = 0.0;
};

} // namespace engine
