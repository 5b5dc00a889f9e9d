#pragma once
// The game's runner: start-up, and the two ways it runs the game (in a window,
// or headless). Both launch the game's AppDelegate; a host's tools ride along
// through a FrameHook.
#include <string>

#include "FrameHook.h"
#include "RunOptions.h"

namespace engine {
class Application;
}

namespace host {

/// Before the game reads anything: the log level, the resource root, the save folder (made when
/// missing) and the seed of the shared random engine. False, with the reason, when the save folder
/// cannot be used.
bool startUp(const RunOptions& options, std::string& error);

/// Creates the view (the asked frame size, else engine::kDefaultFrameWidth x Height), then
/// starts the game. Returns false when the game refuses to start.
bool launch(engine::Application& app, const RunOptions& options);

/// Steps of engine::kFrameInterval back to back; screenshots through the software backend.
/// Returns the exit code.
int runHeadless(engine::Application& app, const RunOptions& options, FrameHook& driver);
/// A window at the view's size, stepped by the same fixed interval against the real clock
/// (engine::FixedStepClock). Returns -1 when no display can be opened (nothing launched).
int runWindow(engine::Application& app, const RunOptions& options, FrameHook& driver);
#ifdef __EMSCRIPTEN__
/// In a page: the window's loop on the browser's frame callback (WindowLoop), returning at once.
/// Files written into the save folder are copied to the browser's lasting storage after each write.
/// When the run is over, ended gets the exit code.
void runInPage(engine::Application& app, const RunOptions& options, FrameHook& driver,
               void (*ended)(int code));
#endif
/// A window unless --headless asks for none, headless when no display can be opened.
/// Returns the exit code.
int runGame(engine::Application& app, const RunOptions& options, FrameHook& driver);

} // namespace host
