#pragma once
// The two ways the host runs the game. Both launch the game's AppDelegate.
#include <memory>

#include "FrameDriver.h"
#include "HostOptions.h"
#include "ScriptedInput.h"

namespace engine {
class Application;
}

namespace host {

/// Creates the view (the asked frame size, else engine::kDefaultFrameWidth x Height), then
/// starts the game. Returns false when the game refuses to start.
bool launch(engine::Application& app, const HostOptions& options);

/// Steps of engine::kFrameInterval back to back; screenshots through the software backend.
/// Returns the exit code.
int runHeadless(engine::Application& app, const HostOptions& options, FrameDriver& driver);
/// A window at the view's size, stepped by the same fixed interval against the real clock
/// (engine::FixedStepClock). Returns -1 when no display can be opened (nothing launched).
int runWindow(engine::Application& app, const HostOptions& options, FrameDriver& driver);

} // namespace host
