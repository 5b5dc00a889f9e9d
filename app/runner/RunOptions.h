#pragma once
// The options the game's runner reads: where the files are, the frame, how long
// a run lasts and how it is drawn. The phone's activity passes some of them
// (--res, --save-dir, --size); the desktop host adds its own (HostOptions.h).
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

/// The frame number of "--screenshot last:FILE": whichever frame ends the run.
constexpr int kLastFrame = -1;

struct RunOptions {
    bool headless = false;
    int width = 0, height = 0; ///< frame size in pixels; 0: the game's default
    int frames = -1;           ///< -1: no limit in a window, a default headless run
    float seconds = -1;
    std::vector<std::pair<int, std::string>> screenshots; ///< after frame N, a PNG
    std::string resourceRoot, saveDir;
    bool hasSeed = false;
    uint32_t seed = 0;
    bool hasLogLevel = false; ///< --log given: wins over the LogLevel setting
    engine::log::Level logLevel = engine::log::Level::Warn;
};

/// What readRunOption made of one argument.
enum class ERunOption {
    Taken,   ///< one of the runner's, read (with its value)
    NotMine, ///< not the runner's: the host may know it
    Bad,     ///< the runner's, with a bad or missing value (error says why)
};

// Header-only so the tests can check the parsing without a host.
namespace detail {
// long long: a seed reaches 4294967295, beyond a 32-bit long (wasm32, 32-bit ARM).
inline bool toInt(const std::string& s, long long lo, long long hi, long long& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi) return false;
    out = v;
    return true;
}

/// The value after option argv[i] (i then points at it); false, with error set, when it is the last argument.
inline bool takeValue(int argc, char** argv, int& i, std::string& v, std::string& error)
{
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    v = argv[++i];
    return true;
}
} // namespace detail

/// Reads argv[i], and its value (i then points at it), when it is one of the runner's options.
inline ERunOption readRunOption(int argc, char** argv, int& i, RunOptions& out, std::string& error)
{
    const std::string arg = argv[i];
    auto value = [&](std::string& v) { return detail::takeValue(argc, argv, i, v, error); };
    std::string v;
    long long n = 0;
    if (arg == "--headless") {
        out.headless = true;
    } else if (arg == "--size") {
        if (!value(v)) return ERunOption::Bad;
        size_t x = v.find_first_of("xX");
        long long w = 0, h = 0;
        if (x == std::string::npos || !detail::toInt(v.substr(0, x), 1, 16384, w) ||
            !detail::toInt(v.substr(x + 1), 1, 16384, h)) {
            error = "--size wants WxH, e.g. 1136x640";
            return ERunOption::Bad;
        }
        out.width = int(w);
        out.height = int(h);
    } else if (arg == "--frames") {
        if (!value(v) || !detail::toInt(v, 0, 100000000, n)) {
            if (error.empty()) error = "--frames wants a count";
            return ERunOption::Bad;
        }
        out.frames = int(n);
    } else if (arg == "--seconds") {
        if (!value(v)) return ERunOption::Bad;
        char* end = nullptr;
        double s = std::strtod(v.c_str(), &end);
        if (*end || !(s >= 0) || s > 1e6) {
            error = "--seconds wants a number";
            return ERunOption::Bad;
        }
        out.seconds = float(s);
    } else if (arg == "--screenshot") {
        if (!value(v)) return ERunOption::Bad;
        size_t colon = v.find(':');
        const bool atEnd = colon != std::string::npos && v.compare(0, colon, "last") == 0;
        if (atEnd) n = kLastFrame;
        if (colon == std::string::npos || (!atEnd && !detail::toInt(v.substr(0, colon), 0, 100000000, n)) ||
            colon + 1 >= v.size()) {
            error = "--screenshot wants FRAME:FILE";
            return ERunOption::Bad;
        }
        out.screenshots.emplace_back(int(n), v.substr(colon + 1));
    } else if (arg == "--res") {
        if (!value(out.resourceRoot)) return ERunOption::Bad;
    } else if (arg == "--save-dir") {
        if (!value(out.saveDir)) return ERunOption::Bad;
    } else if (arg == "--seed") {
        if (!value(v) || !detail::toInt(v, 0, 4294967295LL, n)) {
            if (error.empty()) error = "--seed wants a number";
            return ERunOption::Bad;
        }
        out.hasSeed = true;
        out.seed = uint32_t(n);
    } else if (arg == "--log") {
        if (!value(v)) return ERunOption::Bad;
        if (!engine::log::parseLevel(v, out.logLevel)) {
            error = "--log wants error, warn, info or debug";
            return ERunOption::Bad;
        }
        out.hasLogLevel = true;
    } else {
        return ERunOption::NotMine;
    }
    return ERunOption::Taken;
}

/// A command line of the runner's options only (the phone's).
inline bool parseRunOptions(int argc, char** argv, RunOptions& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const ERunOption read = readRunOption(argc, argv, i, out, error);
        if (read == ERunOption::Bad) return false;
        if (read == ERunOption::NotMine) {
            error = std::string("unknown option ") + argv[i];
            return false;
        }
    }
    return true;
}

inline int headlessFrameCount(const RunOptions& o)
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
