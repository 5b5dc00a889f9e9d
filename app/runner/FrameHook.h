#pragma once
// The seam between the game's runner and a host's tools: what runs around every
// logic step of the window's or the headless loop. The phone runs the game with
// none; the desktop plugs in its scripted input, players, run report and
// recording (app/desktop/FrameDriver.h).

namespace engine {
class View;
}

namespace host {

class FrameHook {
public:
    virtual ~FrameHook(); // out of line: its vtable is the runner's

    /// Once the game has started; false ends the run before its first step.
    virtual bool afterLaunch() { return true; }
    /// Before logic step `frame` (1-based).
    virtual void before(int /*frame*/, engine::View& /*view*/) {}
    /// After the step.
    virtual void after() {}
    /// True when the run should end after this step.
    virtual bool finished() const { return false; }
    /// When the run has ended; false when what it had to write could not be written.
    virtual bool finish() { return true; }
};

} // namespace host
