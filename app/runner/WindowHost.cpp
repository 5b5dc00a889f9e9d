#include <SDL.h>

#include <cmath>

#include "Runner.h"
#include "WindowLoop.h"

namespace host {

int runWindow(engine::Application& app, const RunOptions& options, FrameHook& frameDriver)
{
    WindowLoop loop(app, options, frameDriver);
    if (!loop.probeDisplay()) return -1;
    if (const int failed = loop.open()) return failed;
    while (loop.pass()) {
        if (loop.stopped()) {
            // In the background: wait for events rather than spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Sleep, rounded up, until the next step is due.
        const double wait = loop.untilNextStep();
        if (wait > 0) SDL_Delay(Uint32(std::ceil(wait * 1000.0)));
    }
    return loop.close();
}

} // namespace host
