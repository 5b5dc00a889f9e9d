// The desktop host: parses the options, prepares file access and the random
// engine, then runs the game in a window or headless.
#include <SDL.h>

#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>

#include "Host.h"
#include "Player.h"
#include "RunReport.h"
#include "SoakRun.h"
#include "StoreShopper.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "game/AppDelegate.h"

namespace {
bool makeDirs(const std::string& dir)
{
    std::string path;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!path.empty()) ::mkdir(path.c_str(), 0755);
        }
        if (i < dir.size()) path += dir[i];
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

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
    // Before anything is read, and above the LogLevel setting the game reads later.
    if (options.hasLogLevel) engine::log::setLevelOverride(options.logLevel);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.resourceRoot.empty()) files->setResourceRoot(options.resourceRoot);
    if (!options.saveDir.empty()) {
        if (!makeDirs(options.saveDir)) {
            std::fprintf(stderr, "kestrafin: cannot use save directory %s\n", options.saveDir.c_str());
            return 2;
        }
        files->setWritablePath(options.saveDir);
    }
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
    if (options.hasSeed) engine::Random::seed(options.seed);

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
        driver.report = std::make_unique<host::RunReport>(
            size_t(options.seconds > 0 ? options.seconds * perSecond : perSecond * 600));
        driver.reportPath = options.reportPath;
    }
    if (!options.player.empty())
        driver.player = host::makePlayer(options.player, driver.report.get(), options.seed);

    AppDelegate app;
    int code = -1;
    if (!options.headless) {
        code = host::runWindow(app, options, driver);
        if (code < 0) std::printf("kestrafin: no display; running headless\n");
    }
    if (code < 0) code = host::runHeadless(app, options, driver);
    SDL_Quit();
    return driver.refusal.empty() ? code : 2;
}
