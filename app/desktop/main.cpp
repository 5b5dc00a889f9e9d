// The desktop host: parses the options, reads a script, then runs the game with
// the runner (Runner.h), its tools riding along (FrameDriver), or runs a soak or a
// store visit.
#include <SDL.h>

#include <cstdio>
#include <random>
#include <string>

#include "GameLists.h"
#include "Host.h"
#include "Player.h"
#include "RunReport.h"
#include "SoakRun.h"
#include "StoreShopper.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/FileUtils.h"
#include "game/AppDelegate.h"

// Options are settled in layers: the command line first, then what the script asks for where the
// command line is silent, then a drawn seed if a recording still lacks one. Only then does
// start-up see them. Bad options, an unreadable or malformed script and a failed start-up all exit
// with 2, before any game object exists.
int main(int argc, char** argv)
{
    host::HostOptions options;
    std::string error;
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kestrafin: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::usage().c_str(), stdout);
        return 0;
    }
    if (options.list) {
        std::fputs(host::gameListsJson().c_str(), stdout);
        return 0;
    }
    // Declared before the driver, which only borrows the pointer, so the script outlives it.
    std::unique_ptr<host::ScriptPlayer> script;
    if (!options.script.empty()) {
        std::vector<unsigned char> bytes;
        std::vector<host::ScriptEvent> events;
        if (!engine::FileUtils::readWholeFile(options.script, bytes, true)) {
            std::fprintf(stderr, "kestrafin: cannot read script %s\n", options.script.c_str());
            return 2;
        }
        host::ScriptSettings asked;
        if (!host::parseScript(std::string(bytes.begin(), bytes.end()), events, error, &asked)) {
            std::fprintf(stderr, "kestrafin: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<host::ScriptPlayer>(std::move(events));
        // A recording replays as it was made; the command line still wins.
        if (asked.hasSeed && !options.hasSeed) {
            options.hasSeed = true;
            options.seed = asked.seed;
        }
        // Width and height are taken as a pair, decided by the width alone.
        if (asked.width > 0 && options.width <= 0) {
            options.width = asked.width;
            options.height = asked.height;
        }
    }
    // A recording names its seed, so a run without one draws it here.
    if (!options.recordPath.empty() && !options.hasSeed) {
        options.hasSeed = true;
        options.seed = std::random_device{}();
    }
    if (!host::startUp(options, error)) {
        std::fprintf(stderr, "kestrafin: %s\n", error.c_str());
        return 2;
    }

    // These runs play by themselves and return here without a frame driver. If both are asked for,
    // the store visit wins.
    if (options.soakMinutes > 0 || options.shop) {
        AppDelegate app;
        const int code = options.shop ? host::runShop(app, options) : host::runSoak(app, options);
        SDL_Quit();
        return code;
    }

    host::FrameDriver driver;
    driver.script = script.get();
    driver.startLevel = options.level;
    driver.recordPath = options.recordPath;
    driver.recordSeed = options.seed;
    if (!options.reportPath.empty()) {
        const double perSecond = 1.0 / engine::kFrameInterval;
        // The report is sized in steps: the run's seconds times steps per second, or ten minutes'
        // worth when no length is given. At 60 steps a second that default is 36000.
        driver.report = std::make_unique<host::RunReport>(
            size_t(options.seconds > 0 ? options.seconds * perSecond : perSecond * 600));
        driver.reportPath = options.reportPath;
    }
    // Made after the report because it is handed the report's pointer, which is null when no
    // report was asked for.
    if (!options.player.empty())
        driver.player = host::makePlayer(options.player, driver.report.get(), options.seed);

    AppDelegate app;
    const int code = host::runGame(app, options, driver);
    SDL_Quit();
    // A refusal noted by the driver overrides the run's own code with 2, the code used for bad
    // input above.
    return driver.refusal.empty() ? code : 2;
}
