// Frame cost of 200 animated armatures (10 bones, 10 slots each): the shared
// clock's advance (blend, pose, bone transforms) and drawing them into the
// render list flushed to the null backend. Reported as a share of the 1/45 s
// frame budget, and against emitting the same quads straight into the renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Ref.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/WorldClock.h"
#include "engine/skeleton/XmlReader.h"

namespace {

constexpr int kArmatures = 200;
constexpr int kBones = 10;
constexpr double kFrameBudget = engine::kFrameInterval;
// The same interval as kFrameBudget, narrowed to float for the clock; the budget stays double for
// the ratio.
constexpr float kDt = float(engine::kFrameInterval);

// A tree of 10 bones, one slot each, a looping clip keying every bone and half the slots.
std::string benchSkeleton()
{
    std::string x = "<skeleton name=\"Bench\" frameRate=\"24\"><armature name=\"B\">";
    for (int i = 0; i < kBones; ++i) {
        x += "<bone name=\"b" + std::to_string(i) + "\"";
        // Bone i hangs from bone (i - 1) / 2, a binary tree: b1 and b2 under b0, b9 under b4. A
        // parent is thus written before its children, and b0 is the only root.
        if (i > 0) x += " parent=\"b" + std::to_string((i - 1) / 2) + "\"";
        x += " x=\"12\" y=\"-4\" rotation=\"" + std::to_string(i * 7) + "\"/>";
    }
    for (int i = 0; i < kBones; ++i)
        x += "<slot name=\"s" + std::to_string(i) + "\" bone=\"b" + std::to_string(i) +
             "\"><display image=\"img\"/></slot>";
    x += "<animation name=\"Idle\" duration=\"24\" playTimes=\"0\">";
    // Each bone's key durations add up to the clip's length, 8 + 8 + 8 + 0 = 24 frames, with a
    // zero-length key at the end. Changing the clip's duration means changing these too.
    for (int i = 0; i < kBones; ++i)
        x +=
            "<bone name=\"b" + std::to_string(i) +
            "\"><frame duration=\"8\" tween=\"easeInOut\"/><frame duration=\"8\" x=\"3\" y=\"-5\" "
            "rotation=\"20\" "
            "scaleX=\"1.2\"/><frame duration=\"8\" x=\"-2\" rotation=\"-10\"/><frame duration=\"0\"/></bone>";
    // Even slots only, so 5 of the 10 have a colour timeline, 12 + 12 = 24 frames long.
    for (int i = 0; i < kBones; i += 2)
        x += "<slot name=\"s" + std::to_string(i) +
             "\"><frame duration=\"12\" color=\"FFFFFFFF\"/><frame duration=\"12\" "
             "color=\"FF8080C0\"/></slot>";
    x += "<event frame=\"12\" name=\"mid\"/></animation></armature></skeleton>";
    return x;
}

// Owns one reference to the root and one to the image; all armatures share a single SkeletonData
// and that image.
struct Scene {
    std::shared_ptr<skeleton::SkeletonData> data = std::make_shared<skeleton::SkeletonData>();
    engine::Node* root = nullptr;
    skeleton::ImageDisplay* image = nullptr;
    engine::Renderer renderer;
    engine::NullRenderBackend backend;

    Scene()
    {
        std::string xml = benchSkeleton();
        skeleton::parseSkeletonXml(xml.data(), xml.size(), *data);
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        image =
            skeleton::ImageDisplay::create("img", engine::Texture2D::createWithRGBA(pixels.data(), 64, 64),
                                           engine::Rect(0, 0, 32, 32), engine::Vec2(16, 16));
        // This reference and the root's carry both objects past the pool drain that ends the
        // constructor; the destructor gives them back.
        image->retain();
        root = engine::Node::create();
        root->retain();
        root->onEnter();
        for (int i = 0; i < kArmatures; ++i) {
            // The lookup ignores the name it is given and reads image through this, so image must
            // be set before the first armature is created.
            skeleton::Armature* a = skeleton::Armature::create(data, &data->armatures.at(0),
                                                               [this](const std::string&) { return image; });
            // Twenty to a row: armature 45 lands in column 5, row 2, at (250, 120).
            a->setPosition(float(i % 20) * 50, float(i / 20) * 60);
            a->getEventDispatcher()->addEventListener("loopComplete", [](const skeleton::Event&) {});
            root->addChild(a);
            a->getAnimation()->play("Idle", 0);
            // The clip lasts 24 frames at 24 a second, one second, so offsets from 0 to 199 *
            // 0.013 = 2.587 s put the armatures at differing points of the loop.
            a->advanceTime(i * 0.013f); // spread the playheads
        }
        engine::AutoreleasePool::shared().drain();
    }
    ~Scene()
    {
        // The tree goes first and the pool is drained here, in the body, because data is a member
        // and is dropped only after the body ends.
        root->onExit();
        root->release();
        image->release();
        engine::AutoreleasePool::shared().drain();
    }
    // The clock advances before the visit, so the quads flushed show the poses of this step.
    void frame()
    {
        skeleton::WorldClock::shared().advanceTime(kDt);
        renderer.beginFrame();
        root->visit(renderer, engine::AffineTransform::IDENTITY);
        renderer.flush(backend);
    }
};

// Mean seconds a frame; frames must be above zero. Playheads carry on from wherever earlier calls
// left them.
double secondsPer(int frames, Scene& s)
{
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        s.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// The same quads written straight into the renderer: the floor for drawing alone.
double rawQuadSecondsPer(int frames, Scene& s)
{
    // A separate renderer leaves the scene's own quad list alone; the texture and the null backend
    // are shared with it.
    engine::Renderer r;
    engine::Texture2D* tex = s.image->getTexture();
    engine::Quad q;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        r.beginFrame();
        // 200 * 10 = 2000 quads, one for each slot in the scene, all with the same texture and
        // blend mode.
        for (int i = 0; i < kArmatures * kBones; ++i) {
            for (int k = 0; k < 4; ++k)
                q.v[k].pos = engine::Vec2(float(i + k), float(f));
            r.addQuad(tex, engine::BlendMode::Alpha, q);
        }
        r.flush(s.backend);
        benchmark::DoNotOptimize(r.quadCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_Armatures200AdvanceAndDraw(benchmark::State& state)
{
    // Built outside the loop, so parsing and creating the armatures are not timed.
    Scene s;
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(s.renderer.quadCount());
    }
    state.counters["quads"] = double(s.renderer.quadCount());
}
BENCHMARK(BM_Armatures200AdvanceAndDraw)->Unit(benchmark::kMicrosecond);

void BM_Armatures200Ratio(benchmark::State& state)
{
    Scene s;
    double armature = 0, raw = 0;
    // Each pass overwrites both figures, so the counters report the last pass, not a mean of the
    // three.
    for (auto _ : state) {
        armature = secondsPer(200, s);
        raw = rawQuadSecondsPer(200, s);
    }
    // Seconds over seconds: 2 ms of a 22.2 ms frame would read 0.09.
    state.counters["frame_budget_share"] = armature / kFrameBudget;
    state.counters["vs_raw_quads"] = armature / raw;
}
BENCHMARK(BM_Armatures200Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
