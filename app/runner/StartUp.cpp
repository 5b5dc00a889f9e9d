/*
 * Applies the options in a fixed order, stopping at an unusable save folder before the seed is
 * set, then runs the game in a window or headless.
 */
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"

namespace host {

namespace {
bool makeDirs(const std::string& dir)
{
    std::string path;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            // The result is ignored because a parent that already exists makes mkdir fail too; the
            // stat at the end decides. For "/a/b" the empty path before the first slash is
            // skipped, then "/a" and "/a/b" are made.
            if (!path.empty()) ::mkdir(path.c_str(), 0755);
        }
        if (i < dir.size()) path += dir[i];
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

bool startUp(const RunOptions& options, std::string& error)
{
    // Before anything is read, and above the LogLevel setting the game reads later.
    if (options.hasLogLevel) engine::log::setLevelOverride(options.logLevel);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.resourceRoot.empty()) files->setResourceRoot(options.resourceRoot);
    if (!options.saveDir.empty()) {
        if (!makeDirs(options.saveDir)) {
            error = "cannot use save directory " + options.saveDir;
            return false;
        }
        files->setWritablePath(options.saveDir);
    }
    if (options.hasSeed) engine::Random::seed(options.seed);
    return true;
}

int runGame(engine::Application& app, const RunOptions& options, FrameHook& driver)
{
    int code = -1;
    if (!options.headless) {
        code = runWindow(app, options, driver);
        if (code < 0) std::printf("kestrafin: no display; running headless\n");
    }
    // Only a negative code falls through, as nothing has been launched then; a window run that
    // fails after launching returns 1 and must not start the game twice.
    if (code < 0) code = runHeadless(app, options, driver);
    return code;
}

} // namespace host
