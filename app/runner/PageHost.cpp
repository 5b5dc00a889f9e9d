// The game in a page. The browser owns the loop: each animation frame is one pass of the window's
// loop, which runs the fixed steps that are due. The save folder is mounted on the browser's lasting
// storage by the page's script (app/web/page.js) and lives in memory meanwhile: after a file there is
// written whole (and renamed over the old one), the folder is copied out in one transaction, so a tab
// closed at any moment keeps either the old save or the new one.
#include <emscripten.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "Runner.h"
#include "WindowLoop.h"
#include "engine/platform/FileUtils.h"

namespace host {

namespace {

std::atomic<bool> unsavedWrites{false};

void noteWritten(const std::string& /*path*/)
{
    unsavedWrites.store(true);
}

/// Copies the save folder out; the page's script coalesces copies that overlap.
void persistWrites()
{
    if (!unsavedWrites.exchange(false)) return;
    EM_ASM({
        if (Module.kestrafinPersist) Module.kestrafinPersist();
    });
}

struct PageRun {
    WindowLoop loop;
    void (*ended)(int);

    PageRun(engine::Application& app, const RunOptions& options, FrameHook& driver, void (*end)(int))
        : loop(app, options, driver), ended(end)
    {
    }
};

void finish(PageRun* run, int code)
{
    emscripten_cancel_main_loop();
    persistWrites();
    void (*ended)(int) = run->ended;
    delete run;
    if (ended) ended(code);
}

void frame(void* arg)
{
    auto* run = static_cast<PageRun*>(arg);
    const bool going = run->loop.pass();
    persistWrites();
    // The page learns how the loop keeps up (its script and the browser test read it).
    {
        const double now = run->loop.seconds();
        EM_ASM(
            {
                var figures = Module.kestrafinFigures = Module.kestrafinFigures || {};
                figures.steps = $0;
                figures.frames = $1;
                figures.seconds = $2;
            },
            run->loop.steps(), double(run->loop.drawnFrames()), now);
    }
    if (!going) finish(run, run->loop.close());
}

} // namespace

void runInPage(engine::Application& app, const RunOptions& options, FrameHook& driver,
               void (*ended)(int code))
{
    engine::FileUtils::setWrittenHook(noteWritten);
    auto* run = new PageRun(app, options, driver, ended);
    if (!run->loop.probeDisplay()) {
        std::fprintf(stderr, "kestrafin: the page has no canvas to draw on\n");
        delete run;
        if (ended) ended(1);
        return;
    }
    if (const int failed = run->loop.open()) {
        persistWrites();
        delete run;
        if (ended) ended(failed);
        return;
    }
    // 0: the browser's own frame rate (requestAnimationFrame); the loop's clock decides the steps.
    emscripten_set_main_loop_arg(frame, run, 0, 0);
}

} // namespace host
