// A crowded battle on the real resources, frame by frame. BM_BattleFrame/ENEMIES/BULLETS keeps that many
// enemies of mixed classes on the field and that many of the ship's bullets in flight: enemies take damage,
// die (explosion, debris, coins, the HUD's kill count) and are replaced at once, and spent bullets are
// replaced too, so every frame is one of a long crowded fight. Spawning is inside each measured frame, as
// the level script's spawning is in a real one; the sweep of the dead is in the update.
//   frame_pct  median over the frames of spawning + update + visit, as a percentage of the 1/45 s frame
//   allocs     heap allocations per frame (operator new and the malloc family alike) once the field is
//              steady
// BM_Storm aims a thousand bullets into 300 enemies that cannot die: every bullet hits, so the field fills
// with hit effects and damage numbers. It reports the median and longest frame and how much the heap in
// use grew over the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/GameObjectPool.h"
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

// Every heap allocation of the process goes through these (libstdc++'s operator new calls malloc), so one
// counter sees both. The bench runs on one thread; a relaxed counter is enough.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
long gAllocations = 0;
} // namespace

extern "C" void* malloc(size_t size)
{
    ++gAllocations;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    ++gAllocations;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size)
{
    ++gAllocations;
    return __libc_realloc(p, size);
}

namespace {

constexpr double kBudget = engine::kFrameInterval;
const int kEnemyIds[] = {1, 2, 3, 5, 7, 10, 12, 13, 14, 15, 1001, 19};
constexpr int kEnemyKinds = sizeof kEnemyIds / sizeof *kEnemyIds;
/// A bench enemy dies after about fifteen hits of the rifle.
constexpr int kMortalHP = 150;
constexpr int kImmortalHP = 1 << 28;
constexpr int kRifle = 101;
const char* const kBulletKey = "PlayerBullet";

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

/// Bullets on the field: pooled bullet nodes that have a parent.
int liveBullets()
{
    GameObjectPool* pool = GameObjectPool::getInstance();
    return int(pool->GetObjectCount(kBulletKey) - pool->GetFreeCount(kBulletKey));
}

/// The crowd the bench holds, and how it fights.
struct Field {
    int enemies, bullets, hp;
    int spawned = 0;
    long bulletsShot = 0;
    /// Outside the measured frame: what the next frame must make up.
    int enemyDeficit = 0, bulletDeficit = 0;

    void Count(GameMainManager* m)
    {
        // The ship is never hurt for good; newcomers get the bench's health (they take the table's at start).
        m->mPlayer->mMaxHP = m->mPlayer->mHP = 1 << 30;
        for (EnemyLogic* e : m->mEnemyList)
            if (!e->mIsDead && e->mMaxHP != hp) e->mHP = e->mMaxHP = hp;
        enemyDeficit = std::max(0, enemies - int(m->GetFieldEnemyCount()));
        bulletDeficit = std::max(0, bullets - liveBullets());
    }

    /// Inside the measured frame: the spawning a level script and the ship's gun would do.
    void Spawn(GameMainManager* m)
    {
        for (int i = 0; i < enemyDeficit; ++i, ++spawned)
            if (engine::Node* n = m->CreateEnemy(kEnemyIds[spawned % kEnemyKinds]))
                n->setPositionX(YmAutoScale::mAutoWidth * (0.35f + 0.6f * float(spawned % 17) / 17.f));
        // Twelve lanes from the bottom of the screen to its top: some cross the crowd, some fly over it.
        TBWeapon* gun = TableManager::GetWeapon(kRifle, 1);
        for (int i = 0; i < bulletDeficit; ++i, ++bulletsShot)
            m->CreatePlayerBullet(
                engine::Vec2(1000.f, YmAutoScale::mAutoHeight * (0.04f + 0.08f * float(bulletsShot % 12))),
                gun);
    }
};

/// Brings the field to its crowd before a case: surplus enemies die, the rest take the case's health.
void settle(GameMainManager* m, Field& field, int frames)
{
    engine::Director* d = engine::Director::getInstance();
    int keep = field.enemies;
    for (EnemyLogic* e : m->mEnemyList)
        if (!e->mIsDead && keep-- <= 0) e->Attacked(e->mHP);
    for (int i = 0; i < frames; ++i) {
        field.Count(m);
        field.Spawn(m);
        d->mainLoop(float(kBudget));
    }
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// One measured frame: the spawning, then the director's frame. Returns spawning + update + visit.
double frame(GameMainManager* m, Field& field)
{
    engine::Director* d = engine::Director::getInstance();
    const auto t0 = std::chrono::steady_clock::now();
    field.Spawn(m);
    const auto t1 = std::chrono::steady_clock::now();
    d->mainLoop(float(kBudget));
    return std::chrono::duration<double>(t1 - t0).count() + d->getLastUpdateSeconds() +
           d->getLastDrawSeconds();
}

void BM_BattleFrame(benchmark::State& state)
{
    GameMainManager* m = battle();
    Field field{int(state.range(0)), int(state.range(1)), kMortalHP};
    // Ten seconds of fight first: the pools fill, the first of each kind of effect is made.
    settle(m, field, 450);
    std::vector<double> frames;
    long allocations = 0;
    const int spawnedBefore = field.spawned;
    const long shotBefore = field.bulletsShot;
    for (auto _ : state) {
        state.PauseTiming();
        field.Count(m);
        state.ResumeTiming();
        const long before = gAllocations;
        frames.push_back(frame(m, field));
        allocations += gAllocations - before;
    }
    state.counters["enemies"] = liveEnemies(m);
    state.counters["bullets"] = liveBullets();
    state.counters["frame_pct"] = 100.0 * median(frames) / kBudget;
    state.counters["frame_ms_max"] = 1000.0 * *std::max_element(frames.begin(), frames.end());
    state.counters["allocs"] = double(allocations) / double(frames.size());
    // Replacements a frame: the kills, and the bullets that hit or left the field.
    state.counters["kills"] = double(field.spawned - spawnedBefore) / double(frames.size());
    state.counters["shots"] = double(field.bulletsShot - shotBefore) / double(frames.size());
}
BENCHMARK(BM_BattleFrame)
    ->Args({10, 60})
    ->Args({40, 60})
    ->Args({160, 1000})
    ->Args({300, 1000})
    ->Iterations(900)
    ->Unit(benchmark::kMillisecond);

double heapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void BM_Storm(benchmark::State& state)
{
    GameMainManager* m = battle();
    Field field{300, 1000, kImmortalHP};
    settle(m, field, 45);
    const double heapBefore = heapInUseMB();
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        field.Count(m);
        state.ResumeTiming();
        frames.push_back(frame(m, field));
    }
    const double heapGrowth = heapInUseMB() - heapBefore;
    state.counters["frame_ms_median"] = 1000.0 * median(frames);
    state.counters["frame_ms_max"] = 1000.0 * *std::max_element(frames.begin(), frames.end());
    state.counters["heap_growth_mb"] = heapGrowth;
    // The storm ends: the next case starts from a field that can die again.
    field.hp = kMortalHP;
    for (EnemyLogic* e : m->mEnemyList)
        e->mHP = e->mMaxHP = kMortalHP;
}
BENCHMARK(BM_Storm)->Iterations(450)->Unit(benchmark::kMillisecond);

} // namespace
