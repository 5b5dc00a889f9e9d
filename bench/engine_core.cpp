// Frame costs of the engine core at battle scale: 10,000 nodes each running a
// tween (scheduler + action manager), and a visit of a 10,000-node scene into
// the render list. Each is also timed against a plain loop doing the same work
// in the same run; the "Ratio" benchmarks report engine/plain and the share
// of the 1/45 s frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/View.h"
#include "engine/render/backend/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// buildTree and plainTree reach the same total with literal counts, 100 groups of 1 + 99 nodes, so
// changing this alone resizes only the tween benchmarks.
constexpr int kNodes = 10000;
constexpr double kFrameBudget = engine::kFrameInterval;
constexpr float kDt = float(engine::kFrameInterval);

// A node that emits one quad, like a sprite.
struct QuadNode : Node {
    // The node comes back autoreleased, so it has to be added to a parent before the pool is next
    // drained, as buildTree does.
    static QuadNode* make()
    {
        auto* n = new QuadNode();
        n->setContentSize(Size(8, 8));
        n->autorelease();
        return n;
    }
    // The corners of the 8 by 8 square go through the given transform here, the same arithmetic
    // per quad as plainVisit does.
    void draw(Renderer& r, const AffineTransform& t) override
    {
        Quad q;
        const Vec2 c[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (int i = 0; i < 4; ++i) {
            q.v[i].pos = t.apply(c[i]);
            q.v[i].color = Color4B(mDisplayedColor, mDisplayedOpacity);
        }
        r.addQuad(nullptr, BlendMode::Alpha, q);
    }
};

// Resets the Director first, so nodes and actions of an earlier benchmark do not weigh on the next
// one. Scene and scheduler pointers taken before this call should not be used after it. Frame and
// design size are equal, and the one loop run here advances time by zero.
Scene* boot()
{
    auto* d = Director::getInstance();
    d->reset();
    View* view = View::create();
    view->setFrameSize(1136, 640);
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    d->setView(view);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(0.f);
    return scene;
}

void buildTweens(Scene* scene)
{
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 1136), static_cast<float>(i % 640));
        scene->addChild(n);
        // The two legs cancel out, so a node is back at its start every 2 seconds and the load
        // stays the same however many iterations run.
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.f, Vec2(10, 5)), MoveBy::create(1.f, Vec2(-10, -5)), nullptr)));
        n->scheduleUpdate();
    }
    // Emptying the pool during setup keeps the cost of building out of the timed parts, above all
    // in BM_RemoveAll10k, which times a drain of its own.
    AutoreleasePool::shared().drain();
}

// 100 groups of 100 quads, a few levels deep, as a battle layer would be.
void buildTree(Scene* scene)
{
    for (int g = 0; g < 100; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 11), 100.f);
        group->setRotation(static_cast<float>(g));
        scene->addChild(group);
        for (int i = 0; i < 99; ++i) {
            QuadNode* q = QuadNode::make();
            q->setPosition(static_cast<float>(i), static_cast<float>(i * 2));
            // Gives -1, 0, 1, -1 and so on, so siblings are added out of their z order rather than
            // already sorted.
            q->setLocalZOrder(i % 3 - 1);
            group->addChild(q);
        }
    }
    AutoreleasePool::shared().drain();
}

// sx, sy is where the current leg began, dx, dy its whole displacement, and x, y the position
// worked out from them.
struct PlainTween {
    float x, y, sx, sy, dx, dy, elapsed;
    int phase;
};

// The same per-node work without the engine: advance a two-leg tween.
void plainTweenFrame(std::vector<PlainTween>& tweens, float dt)
{
    for (PlainTween& t : tweens) {
        t.elapsed += dt;
        // The remainder is carried into the next leg. With elapsed 0.99 and a dt of 0.02, 0.01 is
        // kept, sx goes from 0 to 10, dx becomes -10, and x is 10 - 0.1 = 9.9. Only one leg end is
        // handled a call, so dt has to stay below 1 second.
        if (t.elapsed >= 1.f) {
            t.elapsed -= 1.f;
            t.sx += t.dx;
            t.sy += t.dy;
            t.dx = -t.dx;
            t.dy = -t.dy;
        }
        t.x = t.sx + t.dx * t.elapsed;
        t.y = t.sy + t.dy * t.elapsed;
    }
}

// parent is an index into the same vector, or -1 for a group at the top.
struct PlainNode {
    float x, y, rot;
    int parent;
};

// One forward pass replaces the recursive visit. It relies on each parent standing before its
// children, since the parent's world transform is read as already computed, and on the caller
// having sized world to at least the number of nodes.
void plainVisit(const std::vector<PlainNode>& nodes, std::vector<AffineTransform>& world,
                std::vector<Quad>& quads)
{
    // Clearing keeps the capacity, so calls after the first refill the list without allocating
    // again.
    quads.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const PlainNode& n = nodes[i];
        float rad = n.rot * 3.14159265f / 180.f;
        AffineTransform local{std::cos(rad), -std::sin(rad), std::sin(rad), std::cos(rad), n.x, n.y};
        world[i] = n.parent < 0 ? local : local.concat(world[static_cast<size_t>(n.parent)]);
        // Groups only place their children and emit nothing, so 10,000 nodes give 9,900 quads.
        if (n.parent < 0) continue;
        Quad q;
        const Vec2 c[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
        for (int k = 0; k < 4; ++k) {
            q.v[k].pos = world[i].apply(c[k]);
            q.v[k].color = Color4B(255, 255, 255, 255);
        }
        quads.push_back(q);
    }
}

// Mirrors the positions and rotations of buildTree in a flat list, without the z order. Any change
// to the layout there belongs here too, or the two visits no longer compare.
std::vector<PlainNode> plainTree()
{
    std::vector<PlainNode> nodes;
    for (int g = 0; g < 100; ++g) {
        // Taken before the group is pushed, so it is the group's own index: 0 for the first, 100
        // for the second.
        int parent = static_cast<int>(nodes.size());
        nodes.push_back({static_cast<float>(g * 11), 100.f, static_cast<float>(g), -1});
        for (int i = 0; i < 99; ++i)
            nodes.push_back({static_cast<float>(i), static_cast<float>(i * 2), 0.f, parent});
    }
    return nodes;
}

// Returns the mean over all calls with no warm-up, so the first call's allocations count too.
// calls must be above zero.
template <class F> double secondsPerCall(F&& f, int calls)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}
} // namespace

static void BM_SchedulerAndTweens10k(benchmark::State& state)
{
    // Building happens before the timed loop and the reset after it, so only the scheduler's
    // update is measured.
    buildTweens(boot());
    Scheduler* s = Director::getInstance()->getScheduler();
    for (auto _ : state)
        s->update(kDt);
    Director::getInstance()->reset();
}
BENCHMARK(BM_SchedulerAndTweens10k)->Unit(benchmark::kMicrosecond);

static void BM_PlainTweens10k(benchmark::State& state)
{
    // Starts each tween with the displacement of the engine's first leg, 10 by 5.
    std::vector<PlainTween> tweens(kNodes, PlainTween{0, 0, 0, 0, 10, 5, 0, 0});
    for (auto _ : state) {
        plainTweenFrame(tweens, kDt);
        benchmark::DoNotOptimize(tweens.data());
    }
}
BENCHMARK(BM_PlainTweens10k)->Unit(benchmark::kMicrosecond);

static void BM_Visit10k(benchmark::State& state)
{
    Scene* scene = boot();
    buildTree(scene);
    Renderer renderer;
    for (auto _ : state) {
        renderer.beginFrame();
        // Visits the scene directly instead of through the Director's loop, so updates stay out of
        // the figure.
        scene->visit(renderer, AffineTransform::IDENTITY);
        benchmark::DoNotOptimize(renderer.quads().data());
    }
    state.counters["quads"] = static_cast<double>(renderer.quadCount());
    Director::getInstance()->reset();
}
BENCHMARK(BM_Visit10k)->Unit(benchmark::kMicrosecond);

static void BM_PlainVisit10k(benchmark::State& state)
{
    std::vector<PlainNode> nodes = plainTree();
    // Sized once outside the loop, as plainVisit writes by index and never grows it.
    std::vector<AffineTransform> world(nodes.size());
    std::vector<Quad> quads;
    for (auto _ : state) {
        plainVisit(nodes, world, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_PlainVisit10k)->Unit(benchmark::kMicrosecond);

// Leaving a busy scene: 10,000 nodes with tweens and updates cleaned up at once.
static void BM_RemoveAll10k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Removal uses up the scene, so each iteration needs a fresh one, built while the timer is
        // paused.
        Scene* scene = boot();
        buildTweens(scene);
        state.ResumeTiming();
        scene->removeAllChildren();
        // The drain and one scheduler update are timed along with the removal, so cleanup left
        // until then is counted as well.
        AutoreleasePool::shared().drain();
        Director::getInstance()->getScheduler()->update(kDt);
    }
    Director::getInstance()->reset();
}
// The count is fixed because the library would otherwise choose it from the timed part alone and
// repeat the long untimed rebuild many times over.
BENCHMARK(BM_RemoveAll10k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both sides timed back to back in one run; counters carry the figures.
static void BM_Ratio(benchmark::State& state)
{
    for (auto _ : state) {
        Scene* scene = boot();
        buildTweens(scene);
        Scheduler* s = Director::getInstance()->getScheduler();
        // 100 steps of 1/45 second cover about 2.2 seconds, so both sides pass through leg ends
        // and not just plain interpolation.
        double engineTween = secondsPerCall([&] { s->update(kDt); }, 100);
        std::vector<PlainTween> tweens(kNodes, PlainTween{0, 0, 0, 0, 10, 5, 0, 0});
        double plainTween = secondsPerCall(
            [&] {
                plainTweenFrame(tweens, kDt);
                benchmark::DoNotOptimize(tweens.data());
            },
            100);
        Director::getInstance()->reset();

        // A fresh scene, so the visit is not measured with the 10,000 tween nodes still in it.
        scene = boot();
        buildTree(scene);
        Renderer renderer;
        double engineVisit = secondsPerCall(
            [&] {
                renderer.beginFrame();
                scene->visit(renderer, AffineTransform::IDENTITY);
                benchmark::DoNotOptimize(renderer.quads().data());
            },
            100);
        std::vector<PlainNode> nodes = plainTree();
        std::vector<AffineTransform> world(nodes.size());
        std::vector<Quad> quads;
        double plainVisitS = secondsPerCall(
            [&] {
                plainVisit(nodes, world, quads);
                benchmark::DoNotOptimize(quads.data());
            },
            100);
        Director::getInstance()->reset();

        // The plain ratios are multiples, 2 meaning that the engine takes twice as long. The
        // budget figures are percentages: 0.002 seconds out of 1/45 is 9.
        state.counters["tween_vs_plain"] = engineTween / plainTween;
        state.counters["tween_budget_pct"] = 100.0 * engineTween / kFrameBudget;
        state.counters["visit_vs_plain"] = engineVisit / plainVisitS;
        state.counters["visit_budget_pct"] = 100.0 * engineVisit / kFrameBudget;
    }
}
// One iteration is enough, since the body does its own averaging over 100 calls a side; the time
// the library prints also includes the setup.
BENCHMARK(BM_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);
