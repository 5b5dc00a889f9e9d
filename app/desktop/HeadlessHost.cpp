/*
 * Starts the game and steps it without a window for a fixed number of frames. Each frame takes the
 * script's input first, then one main loop pass, then any pictures asked for on that frame.
 * Drawing goes to a software backend on those frames and to none on the others. The exit code is 1
 * when the game does not start or a picture is not written.
 */
#include <cstdio>
#include <map>

#include "Host.h"
#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/SdlRenderBackend.h"

namespace host {

bool launch(engine::Application& app, const HostOptions& options)
{
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept, and the size options are then not applied here.
    if (!director->getView()) {
        // The host makes the view, at the asked size or the one default size.
        const bool sized = options.width > 0 && options.height > 0;
        engine::View* view = engine::View::create("My Game");
        view->retain(); // lives as long as the process
        // Both sides must be positive for the asked size to count: 800 by 0 gives the default for
        // width and height alike.
        view->setFrameSize(float(sized ? options.width : engine::kDefaultFrameWidth),
                           float(sized ? options.height : engine::kDefaultFrameHeight));
        director->setView(view);
    }
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

int runHeadless(engine::Application& app, const HostOptions& options, ScriptPlayer* script)
{
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    const int frames = headlessFrameCount(options);
    // Every pass advances the game by this same step, however long it took to compute.
    const float dt = float(engine::kFrameInterval);
    // Several files may share a frame, hence the multimap. A request for frame 0 or below is moved
    // to frame 1, the first the loop runs.
    std::multimap<int, std::string> shots;
    for (const auto& s : options.screenshots)
        shots.emplace(std::max(1, s.first), s.second);
    // Draw for real only on the frames that are photographed.
    engine::SoftwareRenderBackend* software = shots.empty() ? nullptr : new engine::SoftwareRenderBackend();
    int failures = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        if (script && view) script->deliver(frame, *view);
        const bool shoot = shots.count(frame) != 0;
        // A frame to shoot exists only if the map has entries, so the software backend is never
        // null when it is chosen.
        director->setRenderBackend(shoot ? software : nullptr);
        director->mainLoop(dt);
        if (!shoot) continue;
        auto range = shots.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            if (software->savePNG(it->second)) {
                std::printf("screenshot %d -> %s\n", frame, it->second.c_str());
            } else {
                std::fprintf(stderr, "kestrafin: cannot write %s\n", it->second.c_str());
                ++failures;
            }
        }
    }
    // The director lets go of the backend before it is deleted, or it would keep a dangling
    // pointer.
    director->setRenderBackend(nullptr);
    delete software;
    // A picture asked for after the last frame was never taken: say so rather than succeed.
    for (auto it = shots.upper_bound(frames); it != shots.end(); ++it) {
        std::fprintf(stderr, "kestrafin: screenshot %d is after the last frame (%d); %s not written\n",
                     it->first, frames, it->second.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}

} // namespace host
