#pragma once
// Command-line options of the desktop host (the game library takes none).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct HostOptions {
    bool help = false;
    bool headless = false;
    int width = 0, height = 0;  ///< frame size in pixels; 0: the game's default
    int frames = -1;            ///< -1: no limit in a window, a default headless run
    float seconds = -1;
    std::vector<std::pair<int, std::string>> screenshots;  ///< after frame N, a PNG
    std::string script, resourceRoot, saveDir;
    bool hasSeed = false;
    uint32_t seed = 0;
};

/// False with a message on a bad option.
bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error);
std::string usage();
/// Frames a headless run lasts: --frames, else --seconds at 45 per second, else
/// 3 seconds, and never fewer than the last screenshot needs.
int headlessFrameCount(const HostOptions& options);

} // namespace host
