/*
 * Plays battles back to back until the wall clock runs out and logs object and memory counts as
 * CSV. After the launch each round gives one level to a fresh driver, lets the game rest in the
 * store or on the map, writes a line and moves to the next level. Battle and rest advance through
 * the same step lambda, so game time, the choice of drawn frames and the timed log lines run on
 * across both. The counters are read afresh for each line from process statistics and from the
 * engine's own live counts.
 */
#include "SoakRun.h"

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "FrameDriver.h"
#include "Host.h"
#include "Player.h"
#include "battle/GameObjectPool.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"
#include "engine/scene/Node.h"
#include "framework/SceneManager.h"
#include "game/BattleView.h"
#include "menus/GlobalDialog.h"

namespace host {

namespace {

// Wall time between "tick" lines. A step writes at most one and moves the due time on by this
// much, so after a long stall the next steps each write one until the log has caught up.
constexpr double kTickSeconds = 30.0;
// A battle that is not decided in this much game time is cut short (and logged so).
constexpr double kMaxBattleSeconds = 400.0;
// Time on a screen between battles before the counters are read: its entrance animations done.
constexpr double kMapSeconds = 3.0;
constexpr double kStoreSeconds = 2.0;
// Battles 5, 10, 15 and so on are followed by the store before the map.
constexpr int kStoreEvery = 5;
// Drawing through the software backend costs more than all the rest of a frame: one frame in this
// many is drawn (five a second of game time), enough to keep the render path and the textures in use.
constexpr long kDrawEvery = 9;

// The second number in statm is the resident size in pages, hence the page size: 25600 pages of
// 4096 bytes give 102400 KB. A file that cannot be opened or read gives 0, so a 0 in the log means
// unknown.
size_t residentKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return got == 2 ? size_t(resident) * size_t(::sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

// Counts the node itself and everything below it. Null counts as 0, which lets sharedDialogNodes
// add up its panels without checking them first.
size_t subtreeSize(engine::Node* node)
{
    if (!node) return 0;
    size_t n = 1;
    for (engine::Node* child : node->getChildren())
        n += subtreeSize(child);
    return n;
}

// The shared dialogs are read on first use and kept for the process, so their nodes are counted apart.
size_t sharedDialogNodes()
{
    GlobalDialog* shared = GlobalDialog::getInstance();
    size_t n = 0;
    for (engine::Node* panel :
         {shared->GetShopNode(), shared->GetTitleGemPkgNode(), shared->GetUnlockSlotNode(),
          shared->GetRollGameNode(), shared->GetTutorialNode(), shared->GetLoginPkgNode(),
          shared->GetLoginAwardNode()})
        n += subtreeSize(panel);
    for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId; ++id)
        n += subtreeSize(shared->GetPkgNode(id));
    return n;
}

const char* sceneName(ESceneName scene)
{
    switch (scene) {
    case ESceneName::Title:
        return "title";
    case ESceneName::Store:
        return "store";
    case ESceneName::Battle:
        return "battle";
    case ESceneName::Map:
        return "map";
    default:
        return "other";
    }
}

} // namespace

SoakCounters SoakCounters::Now()
{
    SoakCounters c;
    c.rssKb = residentKb();
    const struct mallinfo2 heap = mallinfo2();
    c.heapKb = (heap.uordblks + heap.hblkhd) / 1024; // big blocks (pictures) are mapped apart
    c.nodes = engine::Node::liveCount();
    c.keptNodes = sharedDialogNodes();
    c.refs = engine::Ref::liveCount();
    c.pooled = GameObjectPool::getInstance()->GetTotalCount();
    c.textures = engine::TextureCache::getInstance()->size();
    c.frames = engine::SpriteFrameCache::getInstance()->frameCount();
    return c;
}

const char* SoakCounters::CsvHeader()
{
    return "rss_kb,heap_kb,nodes,kept_nodes,refs,pooled,textures,sprite_frames";
}

// The values must stay in the order of the names in CsvHeader, since runSoak prints them under
// that header.
std::string SoakCounters::Csv() const
{
    char line[160];
    std::snprintf(line, sizeof line, "%zu,%zu,%zu,%zu,%zu,%zu,%zu,%zu", rssKb, heapKb, nodes, keptNodes, refs,
                  pooled, textures, frames);
    return line;
}

// The game is launched before the log is opened, and both failures return 1 before any frame is
// run here.
int runSoak(engine::Application& app, const HostOptions& options)
{
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    FILE* log = options.soakLog.empty() ? stdout : std::fopen(options.soakLog.c_str(), "w");
    if (!log) {
        std::fprintf(stderr, "kestrafin: cannot write %s\n", options.soakLog.c_str());
        return 1;
    }
    std::fprintf(log, "kind,wall_s,game_s,battle,level,result,scene,%s\n", SoakCounters::CsvHeader());

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The minutes may be fractional, while the clock counts in its own ticks, so the length is
    // converted explicitly.
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(options.soakMinutes * 60.0));
    double nextTick = 0, gameSeconds = 0;
    int battle = 0;
    // A level outside 1..kLastLevel starts at 1. The round later returns to this level, not to 1:
    // from 28 with a last level of 30 it goes 28, 29, 30, 28.
    const int firstLevel = options.level > 0 && options.level <= kLastLevel ? options.level : 1;
    int level = firstLevel;
    const char* result = "";
    auto wall = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto write = [&](const char* kind) {
        const SceneManager* scenes = SceneManager::getInstance();
        std::fprintf(log, "%s,%.1f,%.1f,%d,%d,%s,%s,%s\n", kind, wall(), gameSeconds, battle, level, result,
                     sceneName(scenes->GetCurrentScene()), SoakCounters::Now().Csv().c_str());
        // Flushed line by line, so that the log can be followed during the run and keeps its lines
        // if the process dies.
        std::fflush(log);
    };

    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    engine::SoftwareRenderBackend software;
    const float dt = float(engine::kFrameInterval);
    long steps = 0;
    auto step = [&](FrameDriver* driver, int frame) {
        if (driver && view) driver->before(frame, *view);
        // Steps 9, 18, 27 and so on are drawn; in between the backend is null. The count runs on
        // from battle to battle.
        director->setRenderBackend(++steps % kDrawEvery == 0 ? &software : nullptr);
        director->mainLoop(dt);
        if (driver) driver->after();
        gameSeconds += dt;
        if (wall() >= nextTick) {
            write("tick");
            nextTick += kTickSeconds;
        }
    };
    // Runs the scene with no driver, so no player input is given while its time passes. The scene
    // is loaded only when the game is not there already.
    auto stay = [&](ESceneName scene, double seconds) {
        if (SceneManager::getInstance()->GetCurrentScene() != scene)
            SceneManager::getInstance()->LoadScene(scene);
        for (int f = 0; f < int(seconds / engine::kFrameInterval); ++f)
            step(nullptr, 0);
    };

    // The time is checked only between rounds: a battle begun just before the end is still played,
    // along with the stay after it.
    while (Clock::now() < end) {
        ++battle;
        {
            // The driver lives for one battle; this block destroys it before the store or map is
            // loaded.
            FrameDriver driver;
            driver.startLevel = level;
            driver.player = makePlayer("steady", nullptr, 0);
            driver.afterLaunch();
            const int maxFrames = int(kMaxBattleSeconds / engine::kFrameInterval);
            int frame = 0;
            while (!driver.finished() && frame < maxFrames)
                step(&driver, ++frame);
            result = frame >= maxFrames ? "timeout" : BattleView::ResultName();
        }
        if (battle % kStoreEvery == 0) stay(ESceneName::Store, kStoreSeconds);
        stay(ESceneName::Map, kMapSeconds);
        write("between");
        // The result stays set through the store and map, so that lines written there carry it;
        // cleared here, the column is empty during the next battle.
        result = "";
        level = level >= kLastLevel ? firstLevel : level + 1;
    }
    write("tick");
    // The backend is a local of this function, so the director must let go of it before the
    // return.
    director->setRenderBackend(nullptr);
    if (log != stdout) std::fclose(log);
    return 0;
}

} // namespace host
