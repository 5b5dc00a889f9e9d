// Renders the sample figure playing through the software backend, checks the
// frames and leaves them as PNGs (in the test temp folder) to look at.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/WorldClock.h"

using namespace skeleton;

// Draws eight frames of Wave on a real pixel surface and tests single pixels, so a wrong order of
// slots, a flipped axis or a frozen pose shows up.
TEST(SkeletonScreenshots, SampleFigurePlaysWave)
{
    engine::FileUtils::getInstance()->setResourceRoot(skeleton_test::fixtureDir());
    Factory* f = Factory::getInstance();
    f->clear();
    ASSERT_NE(f->loadSkeletonData("Sample/skeleton.xml"), nullptr);
    ASSERT_NE(f->loadTextureAtlas("Sample/texture.xml"), nullptr);

    const int W = 320, H = 220;
    const engine::Color4B clear(30, 34, 48, 255);
    engine::Node* stage = engine::Node::create();
    stage->retain();
    stage->onEnter();
    Armature* a = f->buildArmature("Sample");
    ASSERT_NE(a, nullptr);
    a->setPosition(160, 20);
    a->setScale(2);
    stage->addChild(a);
    a->getAnimation()->play("Wave");

    engine::Renderer renderer;
    engine::SoftwareRenderBackend backend(W, H);
    // Flips y, as pixels count from the top: pixel y = 220 - design y, so the figure's origin at
    // 20 lands on row 200.
    const engine::AffineTransform designToPixel{1, 0, 0, -1, 0, float(H)};
    std::set<std::string> distinct;
    std::string dir = ::testing::TempDir() + "skeleton_shots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ASSERT_FALSE(ec) << dir;
    for (int frame = 0; frame < 8; ++frame) {
        // The first step is 0, so frame 0 shows the opening pose; the others follow at 0.125
        // seconds each, up to 0.875.
        WorldClock::shared().advanceTime(frame == 0 ? 0.f : 0.125f);
        renderer.beginFrame();
        stage->visit(renderer, engine::AffineTransform::IDENTITY);
        backend.beginFrame(engine::Size(W, H), designToPixel, clear);
        // The visit only collects quads; the flush hands them to the backend and has to come
        // between its beginFrame and endFrame.
        renderer.flush(backend);
        backend.endFrame();
        char name[64];
        std::snprintf(name, sizeof name, "/wave_%d.png", frame);
        EXPECT_TRUE(backend.savePNG(dir + name));

        // The head (about 72 up) sits above the torso (50 up) on screen: skin, then teal.
        engine::Color4B head = backend.getPixel(160, H - 20 - 2 * 72);
        engine::Color4B chest = backend.getPixel(160, H - 20 - 2 * 48);
        EXPECT_GT(head.r, 200) << "frame " << frame;
        EXPECT_LT(chest.r, 120) << "frame " << frame;
        EXPECT_GT(chest.g, 120) << "frame " << frame;
        // A corner the figure doesn't reach must keep the clear colour.
        EXPECT_EQ(backend.getPixel(5, 5), clear);
        // The red value of every fourth pixel both ways, 80 x 55 samples, stands for the whole
        // frame.
        std::string signature;
        for (int y = 0; y < H; y += 4)
            for (int x = 0; x < W; x += 4)
                signature += char(backend.getPixel(x, y).r);
        distinct.insert(signature);
    }
    // Six of eight leaves room for poses that the clip passes twice.
    EXPECT_GE(distinct.size(), 6u); // the figure moves from frame to frame
    std::printf("sample frames in %s\n", dir.c_str());
    stage->onExit();
    stage->release();
    engine::AutoreleasePool::shared().drain();
}
