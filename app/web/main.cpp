// The game in a page: the desktop's options, as the page's script makes them from the address's
// parameters (page.js), and the runner's loop on the browser's frames. A run with a level, a player
// and a report (the browser test's) ends by handing the report to the page.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>

#include "Host.h"
#include "Player.h"
#include "RunReport.h"
#include "ScreenReading.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "game/AppDelegate.h"

namespace {

// What a run is made of lives until the page closes: main() returns while the browser runs the loop.
host::HostOptions options;
std::unique_ptr<host::FrameDriver> driver;
std::unique_ptr<AppDelegate> app;

void tell(int code, const std::string& report)
{
    EM_ASM(
        {
            if (Module.kestrafinEnded) Module.kestrafinEnded($0, UTF8ToString($1));
        },
        code, report.c_str());
}

void ended(int code)
{
    std::string report;
    std::vector<unsigned char> bytes;
    if (!options.reportPath.empty() && engine::FileUtils::readWholeFile(options.reportPath, bytes, true))
        report.assign(bytes.begin(), bytes.end());
    if (driver && !driver->refusal.empty()) code = 2;
    std::printf("kestrafin: the run ended (%d)\n", code);
    tell(code, report);
}

} // namespace

/// Where a button is on the canvas, in its pixels from the top left: the first node named button inside
/// the first named within (either may be empty), as JSON {"shown": bool, "x", "y"}. For whoever drives the
/// page from outside (the browser test taps there as a finger would).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrafin_where(const char* within, const char* button)
{
    static std::string answer;
    answer = "{\"shown\": false}";
    engine::Director* director = engine::Director::getInstance();
    engine::Node* node = director->getRunningScene();
    for (const char* name : {within, button}) {
        if (node && name && *name) node = node->getChildByPath(std::string("//") + name);
    }
    if (!node || !host::shownOnScreen(node)) return answer.c_str();
    const engine::Vec2 centre = host::centreOf(node);
    if (!host::insideScreen(centre)) return answer.c_str();
    const engine::Vec2 pixel = director->getView()->designToPixel(centre);
    answer =
        "{\"shown\": true, \"x\": " + std::to_string(pixel.x) + ", \"y\": " + std::to_string(pixel.y) + "}";
    return answer.c_str();
}

int main(int argc, char** argv)
{
    std::string error;
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kestrafin: %s\n", error.c_str());
        tell(2, "");
        return 2;
    }
    if (options.soakMinutes > 0 || options.shop || options.headless || options.list || options.help ||
        !options.script.empty() || !options.recordPath.empty() || !options.screenshots.empty()) {
        std::fprintf(stderr, "kestrafin: a page plays the game with a level, a player and a report only\n");
        tell(2, "");
        return 2;
    }
    if (!host::startUp(options, error)) {
        std::fprintf(stderr, "kestrafin: %s\n", error.c_str());
        tell(2, "");
        return 2;
    }
    driver = std::make_unique<host::FrameDriver>();
    driver->startLevel = options.level;
    if (!options.reportPath.empty()) {
        const double perSecond = 1.0 / engine::kFrameInterval;
        driver->report = std::make_unique<host::RunReport>(
            size_t(options.seconds > 0 ? options.seconds * perSecond : perSecond * 600));
        driver->reportPath = options.reportPath;
    }
    if (!options.player.empty())
        driver->player = host::makePlayer(options.player, driver->report.get(), options.seed);
    app = std::make_unique<AppDelegate>();
    host::runInPage(*app, options, *driver, ended);
    return 0;
}
