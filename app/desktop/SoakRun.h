#pragma once
// --soak MINUTES: the game played headless for that long by the clock on the
// wall, battle after battle, to show that memory and objects do not pile up.
// Each battle is an autoplayed run of one level (from --level, default 1, up
// to 30, then round again); between battles the player is on the map (every
// fifth time by way of the store), which is where the counters are compared.
// Frames are drawn through the software backend (five a second of game
// time), so textures and the render list are in use as in a window. The log (--soak-log FILE, else
// stdout) is CSV, one line every 30 s of wall time ("tick") and one per
// battle, taken on the map after it has settled ("between").
#include <cstddef>
#include <string>

namespace engine {
class Application;
}

namespace host {

struct HostOptions;

/// What the soak logs: the process and the game's own counts of live objects.
struct SoakCounters {
    size_t rssKb = 0;     ///< resident memory of the process
    size_t heapKb = 0;    ///< bytes the allocator has handed out and not had back, mapped blocks included
    size_t nodes = 0;     ///< scene-graph nodes alive (in a scene or not)
    size_t keptNodes = 0; ///< of which in the shared dialogs, read on first use and kept for the process
    size_t refs = 0;      ///< reference-counted objects alive (nodes, actions, components, textures...)
    size_t pooled = 0;    ///< nodes held by the battle's object pool
    size_t textures = 0;  ///< textures in the cache
    size_t frames = 0;    ///< sprite frames in the cache

    static SoakCounters Now();
    static const char* CsvHeader();
    std::string Csv() const;
};

/// Runs the soak; the exit code (0 unless the game failed to start or the log cannot be written).
int runSoak(engine::Application& app, const HostOptions& options);

} // namespace host
