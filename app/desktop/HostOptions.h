#pragma once
// Command-line options of the desktop host (the game library takes none).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"

namespace host {

/// The last level that exists (0 is the tutorial); FrameDriver checks it against the game's.
constexpr int kLastLevel = 30;

/// The frame number of "--screenshot last:FILE": whichever frame ends the run.
constexpr int kLastFrame = -1;

struct HostOptions {
    bool help = false;
    bool headless = false;
    int width = 0, height = 0; ///< frame size in pixels; 0: the game's default
    int frames = -1;           ///< -1: no limit in a window, a default headless run
    float seconds = -1;
    std::vector<std::pair<int, std::string>> screenshots; ///< after frame N, a PNG
    std::string script, resourceRoot, saveDir;
    bool hasSeed = false;
    uint32_t seed = 0;
    int level = -1;           ///< --level N: start the battle of level N after start-up
    std::string player;       ///< --player KIND (--autoplay: steady): a player acting through touches
    std::string reportPath;   ///< --report FILE: JSON summary when the run ends
    bool hasLogLevel = false; ///< --log given: wins over the LogLevel setting
    engine::log::Level logLevel = engine::log::Level::Warn;
    double soakMinutes = 0; ///< --soak MINUTES: battle after battle for that long (SoakRun.h)
    std::string soakLog;    ///< --soak-log FILE: where the soak's CSV goes (else stdout)
    bool shop = false;      ///< --shop: a visit to the store by the steady shopper (StoreShopper.h)
    std::string recordPath; ///< --record FILE: what the player did, as a script (InputRecorder.h)
};

/// The kinds --player accepts (Player.h says what each does).
inline const std::vector<std::string>& playerKinds()
{
    static const std::vector<std::string> kinds = {"steady", "human", "lazy", "random", "idle"};
    return kinds;
}

// Header-only so the tests can check the parsing without the host's main().
namespace detail {
inline bool toInt(const std::string& s, long lo, long hi, long& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi) return false;
    out = v;
    return true;
}
} // namespace detail

inline std::string usage()
{
    const std::string size =
        std::to_string(engine::kDefaultFrameWidth) + "x" + std::to_string(engine::kDefaultFrameHeight);
    const std::string rate = std::to_string(int(std::lround(1.0 / engine::kFrameInterval)));
    std::string text = "usage: kestrafin [options]\n"
                       "  --headless             no window: null or software drawing\n";
    text += "  --size WxH             frame size in pixels (default: the game's, " + size + ")\n";
    text +=
        "  --frames N             stop after N frames\n"
        "  --seconds S            headless: run S seconds of game time\n"
        "  --screenshot N:FILE    headless: write a PNG after frame N, or 'last' for the end (repeatable)\n"
        "  --script FILE          timed input: 'FRAME down|move|up|tap X Y [ID]', 'FRAME key back|m'\n"
        "                         (design units, y up); 'seed N' and 'size WxH' lines stand for\n"
        "                         --seed and --size when those are not given\n"
        "  --record FILE          write what the player did (touches, keys) as a --script file with\n"
        "                         the seed and the size, to replay the session headless\n"
        "  --res DIR              resource root (the folder holding res/)\n"
        "  --save-dir DIR         writable directory for the save file and settings\n"
        "  --seed N               seed of the shared random engine\n"
        "  --level N              start the battle of level N right after start-up; the run ends\n"
        "                         4 s after the battle is won or lost\n"
        "  --player KIND          play by touches: steady (an expert who sees everything), human (what\n"
        "                         the screen shows, four looks a second, an unsteady aim), lazy (one\n"
        "                         finger held still), random (a random tap twice a second), idle (never\n"
        "                         touches the battle); all answer the battle's dialogs\n"
        "  --autoplay             the same as --player steady\n"
        "  --report FILE          write a JSON summary of the battle and the frame costs at the end\n"
        "  --log LEVEL            error, warn, info or debug; wins over LogLevel in GameConfig.ini\n"
        "                         (default warn)\n"
        "  --soak MINUTES         headless: autoplay level after level for MINUTES of wall time,\n"
        "                         logging memory and live objects (CSV) every 30 s and between battles\n"
        "  --soak-log FILE        where --soak writes its CSV (default: stdout)\n"
        "  --shop                 headless: from the map, visit the store and buy by a steady player's\n"
        "                         policy (weapon in use, next weapon, items); --report gets what was bought\n"
        "  --help                 this text\n";
    text += "A frame is one fixed step of 1/" + rate + " s of game time, in a window as headless.\n";
    return text;
}

inline bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--headless")
            out.headless = true;
        else if (arg == "--size") {
            if (!value(v)) return false;
            size_t x = v.find_first_of("xX");
            long w = 0, h = 0;
            if (x == std::string::npos || !detail::toInt(v.substr(0, x), 1, 16384, w) ||
                !detail::toInt(v.substr(x + 1), 1, 16384, h)) {
                error = "--size wants WxH, e.g. 1136x640";
                return false;
            }
            out.width = int(w);
            out.height = int(h);
        } else if (arg == "--frames") {
            if (!value(v) || !detail::toInt(v, 0, 100000000, n)) {
                if (error.empty()) error = "--frames wants a count";
                return false;
            }
            out.frames = int(n);
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (*end || !(s >= 0) || s > 1e6) {
                error = "--seconds wants a number";
                return false;
            }
            out.seconds = float(s);
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            const bool atEnd = colon != std::string::npos && v.compare(0, colon, "last") == 0;
            if (atEnd) n = kLastFrame;
            if (colon == std::string::npos ||
                (!atEnd && !detail::toInt(v.substr(0, colon), 0, 100000000, n)) || colon + 1 >= v.size()) {
                error = "--screenshot wants FRAME:FILE";
                return false;
            }
            out.screenshots.emplace_back(int(n), v.substr(colon + 1));
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--record") {
            if (!value(out.recordPath)) return false;
        } else if (arg == "--res") {
            if (!value(out.resourceRoot)) return false;
        } else if (arg == "--save-dir") {
            if (!value(out.saveDir)) return false;
        } else if (arg == "--seed") {
            if (!value(v) || !detail::toInt(v, 0, 4294967295L, n)) {
                if (error.empty()) error = "--seed wants a number";
                return false;
            }
            out.hasSeed = true;
            out.seed = uint32_t(n);
        } else if (arg == "--level") {
            if (!value(v) || !detail::toInt(v, 0, kLastLevel, n)) {
                if (error.empty())
                    error = "--level wants a level that exists, 0 (the tutorial) to " +
                            std::to_string(kLastLevel);
                return false;
            }
            out.level = int(n);
        } else if (arg == "--autoplay") {
            out.player = "steady";
        } else if (arg == "--player") {
            if (!value(v)) return false;
            const auto& kinds = playerKinds();
            if (std::find(kinds.begin(), kinds.end(), v) == kinds.end()) {
                error = "--player wants one of";
                for (const std::string& k : kinds)
                    error += " " + k;
                return false;
            }
            out.player = v;
        } else if (arg == "--report") {
            if (!value(out.reportPath)) return false;
        } else if (arg == "--log") {
            if (!value(v)) return false;
            if (!engine::log::parseLevel(v, out.logLevel)) {
                error = "--log wants error, warn, info or debug";
                return false;
            }
            out.hasLogLevel = true;
        } else if (arg == "--soak") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double minutes = std::strtod(v.c_str(), &end);
            if (*end || !(minutes > 0) || minutes > 1e5) {
                error = "--soak wants a number of minutes";
                return false;
            }
            out.soakMinutes = minutes;
        } else if (arg == "--soak-log") {
            if (!value(out.soakLog)) return false;
        } else if (arg == "--shop") {
            out.shop = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

inline int headlessFrameCount(const HostOptions& o)
{
    // Without a length: three seconds.
    const double perSecond = 1.0 / engine::kFrameInterval;
    int frames = o.frames >= 0    ? o.frames
                 : o.seconds >= 0 ? int(std::ceil(o.seconds * perSecond - 1e-6))
                                  : int(std::lround(3 * perSecond));
    if (o.frames < 0)
        for (const auto& s : o.screenshots)
            if (s.first != kLastFrame) frames = std::max(frames, std::max(1, s.first));
    return frames;
}

} // namespace host
