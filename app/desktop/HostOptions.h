#pragma once
// Command-line options of the desktop host: the runner's (RunOptions.h) and its tools'.
// Header-only so the tests can check the parsing without the host's main().
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RunOptions.h"
#include "engine/core/FrameClock.h"

namespace host {

/// The last level that exists (0 is the tutorial); FrameDriver checks it against the game's.
constexpr int kLastLevel = 30;
/// A headless battle by a player, without --seconds or --frames, plays on until it is decided (the driver
/// then ends the run), this long at most: the longest level takes about three minutes.
constexpr float kPlayedBattleSeconds = 400.f;

/// The runner's options and the desktop's own.
struct HostOptions : RunOptions {
    bool help = false;
    bool list = false; ///< --list: print the game's lists (GameLists.h) and stop
    std::string script;
    int level = -1;         ///< --level N: start the battle of level N after start-up
    std::string player;     ///< --player KIND (--autoplay: steady): a player acting through touches
    std::string reportPath; ///< --report FILE: JSON summary when the run ends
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
        "  --list                 print, as JSON, the game's lists its resources must agree with\n"
        "                         (components, enemy behaviours, script commands, tutorial steps)\n"
        "  --help                 this text\n";
    text += "A frame is one fixed step of 1/" + rate + " s of game time, in a window as headless.\n";
    return text;
}

inline bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The runner's options first (RunOptions.h); then the desktop's own.
        const ERunOption read = readRunOption(argc, argv, i, out, error);
        if (read == ERunOption::Bad) return false;
        if (read == ERunOption::Taken) continue;
        auto value = [&](std::string& v) { return detail::takeValue(argc, argv, i, v, error); };
        std::string v;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--list") {
            out.list = true;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--record") {
            if (!value(out.recordPath)) return false;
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
    // A player is there to play the level out; the default three seconds end it before the first enemy
    // arrives.
    if (!out.player.empty() && out.level >= 0 && out.frames < 0 && out.seconds < 0)
        out.seconds = kPlayedBattleSeconds;
    return true;
}

} // namespace host
