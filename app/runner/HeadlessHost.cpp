#include <cstdio>
#include <map>
#include <vector>

#include "Runner.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/backend/SdlRenderBackend.h"

namespace host {

bool launch(engine::Application& app, const RunOptions& options)
{
    engine::Director* director = engine::Director::getInstance();
    if (!director->getView()) {
        // The host makes the view, at the asked size or the one default size.
        const bool sized = options.width > 0 && options.height > 0;
        engine::View* view = engine::View::create("My Game");
        view->retain(); // lives as long as the process
        view->setFrameSize(float(sized ? options.width : engine::kDefaultFrameWidth),
                           float(sized ? options.height : engine::kDefaultFrameHeight));
        director->setView(view);
    }
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

int runHeadless(engine::Application& app, const RunOptions& options, FrameHook& driver)
{
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    if (!driver.afterLaunch()) return 1;
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    const int frames = headlessFrameCount(options);
    const float dt = float(engine::kFrameInterval);
    std::multimap<int, std::string> shots;
    std::vector<std::string> lastShots; // "last:FILE": after whichever frame ends the run
    for (const auto& s : options.screenshots) {
        if (s.first == kLastFrame)
            lastShots.push_back(s.second);
        else
            shots.emplace(std::max(1, s.first), s.second);
    }
    // Draw for real only on the frames that are photographed.
    engine::SoftwareRenderBackend* software =
        shots.empty() && lastShots.empty() ? nullptr : new engine::SoftwareRenderBackend();
    int failures = 0;
    auto save = [&](int frame, const std::string& file) {
        if (software->savePNG(file)) {
            std::printf("screenshot %d -> %s\n", frame, file.c_str());
        } else {
            std::fprintf(stderr, "kestrafin: cannot write %s\n", file.c_str());
            ++failures;
        }
    };
    int frame = 0;
    while (frame < frames && !driver.finished()) {
        ++frame;
        if (view) driver.before(frame, *view);
        const bool last = frame == frames;
        const bool shoot = shots.count(frame) != 0 || (!lastShots.empty() && last);
        director->setRenderBackend(shoot ? software : nullptr);
        director->mainLoop(dt);
        driver.after();
        // The game closed its view (the back key on the title): a window would close here.
        const bool closed = view && !view->isOpen();
        if (closed)
            std::printf("kestrafin: the game closed its window after frame %d; the run ends\n", frame);
        if (shoot) {
            auto range = shots.equal_range(frame);
            for (auto it = range.first; it != range.second; ++it)
                save(frame, it->second);
            if (last)
                for (const std::string& file : lastShots)
                    save(frame, file);
        }
        if (closed) break;
    }
    // A run that ended early (its battle decided) draws its final picture without advancing time.
    if (!lastShots.empty() && frame < frames && software) {
        director->setRenderBackend(software);
        director->mainLoop(0.f);
        for (const std::string& file : lastShots)
            save(frame, file);
    }
    director->setRenderBackend(nullptr);
    delete software;
    // A picture asked for after the last frame was never taken: say so rather than succeed.
    for (auto it = shots.upper_bound(frame); it != shots.end(); ++it) {
        std::fprintf(stderr, "kestrafin: screenshot %d is after the last frame (%d); %s not written\n",
                     it->first, frame, it->second.c_str());
        ++failures;
    }
    if (!driver.finish()) ++failures;
    return failures ? 1 : 0;
}

} // namespace host
