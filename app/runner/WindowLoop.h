#pragma once
// The window's loop, one pass at a time: the desktop runs the passes in a loop of its own and
// sleeps between them (runWindow), a page hands each pass to the browser's frame callback. Either
// way logic advances in the same fixed steps as a headless run, so a script replayed by frame
// number does the same; real time only decides how many steps are due.
#include <SDL.h>

#include <memory>

#include "FrameHook.h"
#include "RunOptions.h"
#include "engine/core/FrameClock.h"

namespace engine {
class Application;
class Director;
class SdlRenderBackend;
class View;
} // namespace engine

namespace host {

class WindowInput;

class WindowLoop {
public:
    WindowLoop(engine::Application& app, const RunOptions& options, FrameHook& driver);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// SDL's video and a display that shows something; false (nothing launched) without one.
    bool probeDisplay();
    /// Launches the game and opens its window at the view's size. 0, else the exit code.
    int open();
    /// Events, the steps that are due, one picture. False once the run is over.
    bool pass();
    /// In the background: the game's frame loop stands still and only events matter.
    bool stopped() const;
    /// Real seconds until the next step is due, less what the last pass took.
    double untilNextStep() const;
    /// Logs the run's figures, closes the window, lets the hook finish. The exit code.
    int close();

    int steps() const { return mFrameNo; }
    long drawnFrames() const { return mDrawnFrames; }
    /// Seconds since the window opened.
    double seconds() const;

private:
    void fitFrame();

    engine::Application& mApp;
    RunOptions mOptions;
    FrameHook& mDriver;
    engine::Director* mDirector = nullptr;
    engine::View* mView = nullptr;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    bool mSoftware = false;
    std::unique_ptr<engine::SdlRenderBackend> mBackend;
    std::unique_ptr<WindowInput> mInput;
    engine::FixedStepClock mClock;
    double mFreq = 1;
    Uint64 mStarted = 0, mLast = 0, mPassStart = 0;
    int mFrameNo = 0;
    long mDrawnFrames = 0, mCatchUpSteps = 0;
    bool mRunning = true;
    bool mClosed = false;
    bool mWaking = false; ///< the last pass found the game stopped
};

} // namespace host
