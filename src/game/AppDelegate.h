#pragma once
// The game's application: the start-up sequence once the render surface
// exists, the frame loop stopped/restarted around the background, and the saves
// written in the background flushed before the background and at exit.
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    /// RGBA8, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
    /// Runs the start-up steps in order and loads the title screen.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
