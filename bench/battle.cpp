// A busy battle frame on the real resources: 40 enemies of mixed classes on
// the field, 60 of the ship's bullets in flight, 20 effects and the HUD. The
// field is topped up between timed frames (timing paused), so each timed frame
// is an ordinary frame of a crowded fight. Reported against the 1/45 s budget:
// the update of every component, the visit into the render list, and the heap
// allocations of a steady frame where nothing spawns. The enemy-count series
// (10, 40, 160) shows how the update grows with the field.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PlayerLogic.h"
#include "data/TableManager.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "framework/SceneManager.h"
#include "framework/YmAutoScale.h"
#include "game/AppDelegate.h"

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// Counting replacement of the global allocator; the compiler cannot see that new and delete pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr double kBudget = engine::kFrameInterval;
const int kEnemyIds[] = {1, 2, 3, 5, 7, 10, 12, 13, 14, 15, 1001, 19};

AppDelegate* gApp = nullptr;

GameMainManager* battle()
{
    if (!gApp) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(KESTRAFIN_ROOT_DIR);
        char dir[] = "/tmp/kestrafin_bench_XXXXXX";
        if (mkdtemp(dir)) files->setWritablePath(dir);
        engine::Random::seed(7);
        engine::View* view = engine::View::create("bench");
        view->retain();
        view->setFrameSize(1136, 640);
        engine::Director::getInstance()->setView(view);
        gApp = new AppDelegate();
        gApp->applicationDidFinishLaunching();
        LevelDataCenter::getInstance()->SetGameLevel(1);
        SceneManager::getInstance()->LoadScene(ESceneName::Battle);
        for (int i = 0; i < 30; ++i)
            engine::Director::getInstance()->mainLoop(float(kBudget));
        GameMainManager* m = GameMainManager::getInstance();
        // The script would end the level: hold it, so only the bench fills the field.
        if (m && m->mScriptRunner) m->mScriptRunner->ForcePause();
    }
    return GameMainManager::getInstance();
}

int liveEnemies(GameMainManager* m)
{
    int n = 0;
    for (EnemyLogic* e : m->mEnemyList)
        if (!e->mIsDead) ++n;
    return n;
}

// Brings the field back to its crowd: enemies that cannot die, an unhurt ship, bullets and effects.
void topUp(GameMainManager* m, int enemies, int bullets, int effects, bool aimAtField = true)
{
    m->mPlayer->mMaxHP = m->mPlayer->mHP = 1 << 30;
    int have = liveEnemies(m);
    for (int i = 0; have + i < enemies; ++i)
        if (engine::Node* n = m->CreateEnemy(kEnemyIds[i % (sizeof kEnemyIds / sizeof *kEnemyIds)]))
            n->setPositionX(YmAutoScale::mAutoWidth * (0.35f + 0.6f * float(i % 17) / 17.f));
    engine::Director::getInstance()->mainLoop(0.f); // new enemies list themselves when they start
    for (EnemyLogic* e : m->mEnemyList)
        e->mHP = e->mMaxHP = 1 << 28;
    TBWeapon* gun = TableManager::GetWeapon(101, 1);
    for (int i = 0; i < bullets; ++i)
        m->CreatePlayerBullet(aimAtField ? engine::Vec2(1000.f, 100.f + float(i % 8) * 50.f)
                                         : engine::Vec2(m->mPlayerPos.x + float(i % 8) * 4.f, 4000.f),
                              gun);
    for (int i = 0; i < effects; ++i)
        m->CreateBoomFX(engine::Vec2(400.f + float(i) * 20.f, 300.f), 1 + i % 3);
}

void BM_BusyBattleFrame(benchmark::State& state)
{
    GameMainManager* m = battle();
    const int enemies = int(state.range(0));
    engine::Director* d = engine::Director::getInstance();
    double update = 0, draw = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp(m, enemies, frames % 20 == 0 ? 60 : 3, frames % 20 == 0 ? 20 : 1);
        state.ResumeTiming();
        d->mainLoop(float(kBudget));
        update += d->getLastUpdateSeconds();
        draw += d->getLastDrawSeconds();
        ++frames;
    }
    state.counters["enemies"] = liveEnemies(m);
    state.counters["update_ms"] = 1000.0 * update / double(frames);
    state.counters["visit_ms"] = 1000.0 * draw / double(frames);
    state.counters["update_of_budget"] = update / double(frames) / kBudget;
    state.counters["visit_of_budget"] = draw / double(frames) / kBudget;
}
BENCHMARK(BM_BusyBattleFrame)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

// Heap allocations of one frame after a top-up and a few frames for the
// newcomers to settle. With range 0 the enemies are held in frost and the
// bullets fly up and away, so nothing is hit, nothing attacks and nothing
// spawns: the steady frame. With range 1 they fly into the
// crowd, and each hit makes its reactions (flash, damage label, explosion).
void BM_SteadyFrameAllocations(benchmark::State& state)
{
    GameMainManager* m = battle();
    engine::Director* d = engine::Director::getInstance();
    const bool hits = state.range(0) != 0;
    long allocations = 0, frames = 0, quiet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp(m, 40, 60, hits ? 20 : 0, hits);
        // Held in frost, the crowd animates but neither moves into the bullets nor attacks.
        if (!hits)
            for (EnemyLogic* e : m->mEnemyList)
                if (!e->mIsDead) m->FreezeEnemy(e, 3600.f);
        for (int i = 0; i < 3; ++i)
            d->mainLoop(float(kBudget));
        state.ResumeTiming();
        const long before = gAllocations.load();
        d->mainLoop(float(kBudget));
        const long made = gAllocations.load() - before;
        allocations += made;
        if (made == 0) ++quiet;
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(allocations) / double(frames);
    // Frames that allocated nothing at all: the rest had an event (a warning sign, a shot, a hit).
    state.counters["frames_without_allocation"] = double(quiet) / double(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
