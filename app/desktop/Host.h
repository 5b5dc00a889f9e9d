#pragma once
// The two ways the host runs the game. Both launch the game's AppDelegate.
#include <memory>

#include "HostOptions.h"
#include "ScriptedInput.h"

namespace engine {
class Application;
}

namespace host {

/// Creates the view first when a frame size was given; otherwise the game makes its own.
/// Returns false when the game refuses to start.
bool launch(engine::Application& app, const HostOptions& options);

/// Fixed 1/45 s steps; screenshots through the software backend. Returns the exit code.
int runHeadless(engine::Application& app, const HostOptions& options, ScriptPlayer* script);
/// A window at the view's size; returns -1 when no display can be opened (nothing launched).
int runWindow(engine::Application& app, const HostOptions& options, ScriptPlayer* script);

} // namespace host
