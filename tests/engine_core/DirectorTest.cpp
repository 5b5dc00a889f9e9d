/*
 * Runs the Director frame by frame and checks what a frame does: when scene changes take effect,
 * when autoreleased objects go, how odd frame times are treated and what reaches the render
 * backend. Scene changes are requests that the next frame carries out at its start, so the tests
 * step once before looking at the result. The last test needs no Director and checks how a View
 * maps the design area onto frames of different shapes.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/render/backend/Renderer.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {
// The callbacks hold a copy of the name but just a pointer to the log, so the log must still exist
// when the scene exits, which may be at a later reset.
Scene* tracedScene(const std::string& name, std::vector<std::string>* log)
{
    Scene* s = Scene::create();
    s->setName(name);
    s->setOnEnterCallback([log, name] { log->push_back("enter " + name); });
    s->setOnExitCallback([log, name] { log->push_back("exit " + name); });
    return s;
}
} // namespace

using DirectorTest = EngineTest;

TEST_F(DirectorTest, SceneSwitchHappensAtTheStartOfTheNextFrame)
{
    auto* d = Director::getInstance();
    std::vector<std::string> log;
    Scene* a = tracedScene("a", &log);
    d->runWithScene(a);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    // A frame of zero length carries out the request without moving time on.
    step(0.f);
    EXPECT_EQ(d->getRunningScene(), a);

    // Requested during a frame (from an update): the frame finishes on the old scene.
    Scene* b = tracedScene("b", &log);
    // The scene is autoreleased and the lambda below holds a plain pointer to it, so this
    // reference keeps it valid up to the last check.
    b->retain();
    int framesOnA = 0;
    a->schedule(
        [&](float) {
            ++framesOnA;
            if (framesOnA == 1) d->replaceScene(b);
        },
        0.f, "switch");
    step(0.1f);
    EXPECT_EQ(d->getRunningScene(), a);
    step(0.1f);
    EXPECT_EQ(d->getRunningScene(), b);
    // The second frame switches before it runs updates, so a's schedule gets no second call.
    EXPECT_EQ(framesOnA, 1); // cleaned up when replaced
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    b->release();
    d->reset(); // exits b while log still exists
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopResumesIt)
{
    auto* d = Director::getInstance();
    std::vector<std::string> log;
    Scene* base = tracedScene("base", &log);
    d->runWithScene(base);
    step(0.f);
    int ticks = 0;
    base->schedule([&](float) { ++ticks; }, 0.f, "tick");
    Scene* top = tracedScene("top", &log);
    d->pushScene(top);
    step(0.1f);
    EXPECT_EQ(d->getRunningScene(), top);
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    // Read after the frame that made the switch, so it doesn't matter whether base still ticked in
    // that one.
    int ticksWhilePushed = ticks;
    step(0.1f);
    EXPECT_EQ(ticks, ticksWhilePushed); // the scene below is paused
    d->popScene();
    step(0.1f);
    EXPECT_EQ(d->getRunningScene(), base);
    step(0.1f);
    EXPECT_GT(ticks, ticksWhilePushed); // resumed, its schedule kept
    // Popping the last scene leaves none running. The log shows that base exits and enters again
    // around the push, although its schedule is kept.
    d->popScene();
    step(0.1f);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"enter base", "exit base", "enter top", "exit top", "enter base",
                                             "exit base"}));
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame)
{
    auto* d = Director::getInstance();
    Scene* scene = runScene();
    bool alive = false;
    struct Flag : Node {
        bool* f;
        // Writes through f, so f must be set before the object can be destroyed and the flag must
        // outlive it.
        ~Flag() override { *f = false; }
    };
    auto* n = new Flag();
    n->f = &alive;
    alive = true;
    n->autorelease();
    scene->addChild(n);
    // The parent's reference goes here, which leaves the one the pool will give back at the end of
    // the frame.
    n->removeFromParent();
    EXPECT_TRUE(alive); // still queued
    d->mainLoop(0.f);
    EXPECT_FALSE(alive);
}

TEST_F(DirectorTest, BadFrameTimesCountAsZero)
{
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    // Taken as they are, a negative time would run the action backwards, infinity would finish it
    // at once, and NaN would spoil each later sum. The normal step afterwards shows that the
    // action's clock is still sound.
    for (float bad : {-1.f, std::nanf(""), INFINITY}) {
        Director::getInstance()->mainLoop(bad);
        EXPECT_EQ(n->getPositionX(), 0.f) << bad;
    }
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
}

TEST_F(DirectorTest, FrameDrawsTheRunningSceneIntoTheBackend)
{
    auto* d = Director::getInstance();
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255), 100, 50));
    NullRenderBackend backend;
    d->setRenderBackend(&backend);
    uint64_t before = d->getTotalFrames();
    d->mainLoop(1.f / 45);
    EXPECT_EQ(d->getTotalFrames(), before + 1);
    EXPECT_EQ(backend.mBatchesDrawn, 1u);
    // One plain colour layer makes one quad and one batch. Vertex 2 is the corner opposite the
    // origin, so it carries the layer's full size.
    ASSERT_EQ(d->getRenderer()->quadCount(), 1u);
    EXPECT_EQ(d->getRenderer()->quads()[0].v[2].pos, Vec2(100, 50));
    d->stopAnimation();
    // While animation is stopped, the loop draws nothing and the batch count stays at 1.
    d->mainLoop(1.f / 45);
    EXPECT_EQ(backend.mBatchesDrawn, 1u);
    d->startAnimation();
    // The backend lives on this test's stack and the Director outlives it, so the pointer must be
    // taken back before the test returns.
    d->setRenderBackend(nullptr);
}

TEST(View, ResolutionPoliciesTable)
{
    struct Case {
        ResolutionPolicy policy;
        float fw, fh;
        Size design, visible;
        Vec2 origin;
        Vec2 pixelOfDesignOrigin; // y down
    };
    // SHOW_ALL takes the smaller scale: 1136x840 gives 1, and the 200 spare pixels split into two
    // bars of 100, so the origin lands at 840 - 100 = 740. NO_BORDER takes the larger, 840 / 640 =
    // 1.3125: 1136 / 1.3125 = 865.52 units stay visible, and half the rest, 135.24, is cut off on
    // the left, which is -177.5 pixels. FIXED_HEIGHT widens the design area to 1280, and EXACT_FIT
    // scales each axis by itself.
    const Case cases[] = {
        // Same aspect: identity-like scale.
        {ResolutionPolicy::SHOW_ALL, 1136, 640, Size(1136, 640), Size(1136, 640), Vec2(0, 0), Vec2(0, 640)},
        // Taller frame: letterboxed top and bottom, whole design area shown.
        {ResolutionPolicy::SHOW_ALL, 1136, 840, Size(1136, 640), Size(1136, 640), Vec2(0, 0), Vec2(0, 740)},
        // Wider frame at half scale: pillarboxed left and right.
        {ResolutionPolicy::SHOW_ALL, 768, 320, Size(1136, 640), Size(1136, 640), Vec2(0, 0), Vec2(100, 320)},
        {ResolutionPolicy::NO_BORDER, 1136, 840, Size(1136, 640), Size(865.52380f, 640), Vec2(135.2381f, 0),
         Vec2(-177.5f, 840)},
        {ResolutionPolicy::FIXED_HEIGHT, 1280, 640, Size(1280, 640), Size(1280, 640), Vec2(0, 0),
         Vec2(0, 640)},
        {ResolutionPolicy::EXACT_FIT, 568, 640, Size(1136, 640), Size(1136, 640), Vec2(0, 0), Vec2(0, 640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fw) + "x" + std::to_string(c.fh) + " policy " +
                     std::to_string(static_cast<int>(c.policy)));
        View* v = View::create();
        v->setFrameSize(c.fw, c.fh);
        // The same size is requested for each row; the design column holds what the policy makes
        // of it.
        v->setDesignResolutionSize(1136, 640, c.policy);
        EXPECT_NEAR(v->getDesignResolutionSize().width, c.design.width, 1e-2);
        EXPECT_NEAR(v->getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(v->getVisibleSize().height, c.visible.height, 1e-2);
        EXPECT_NEAR(v->getVisibleOrigin().x, c.origin.x, 1e-2);
        // Design y runs up and pixel y runs down, so the design origin falls at the bottom of the
        // frame.
        Vec2 px = v->designToPixel(Vec2(0, 0));
        EXPECT_NEAR(px.x, c.pixelOfDesignOrigin.x, 1e-2);
        EXPECT_NEAR(px.y, c.pixelOfDesignOrigin.y, 1e-2);
        Vec2 back = v->pixelToDesign(v->designToPixel(Vec2(300, 200)));
        EXPECT_NEAR(back.x, 300, 1e-2);
        EXPECT_NEAR(back.y, 200, 1e-2);
    }
    // No frame runs in this test, so the views queued by the loop are released here.
    AutoreleasePool::shared().drain();
}
