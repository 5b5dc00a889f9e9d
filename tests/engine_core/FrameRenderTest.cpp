#include <cstdlib>
#include <string>

#include "EngineFixture.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Layer.h"

using namespace engine;

using FrameRenderTest = EngineTest;

// A letterboxed frame: the design area keeps its aspect ratio, y up on screen.
TEST_F(FrameRenderTest, DesignAreaLandsInTheLetterboxWithYUp)
{
    view->setFrameSize(568, 420); // half scale; 50 px bars top and bottom
    auto* d = Director::getInstance();
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 1136, 640));
    LayerColor* corner = LayerColor::create(Color4B(255, 0, 0, 255), 200, 100); // bottom-left
    scene->addChild(corner);
    LayerColor* spun = LayerColor::create(Color4B(0, 255, 0, 255), 200, 100);
    spun->setIgnoreAnchorPointForPosition(false);
    spun->setAnchorPoint(Vec2(0.5f, 0.5f));
    spun->setPosition(800, 400);
    spun->setRotation(90); // now 100 wide and 200 tall around (800, 400)
    scene->addChild(spun);

    SoftwareRenderBackend backend;
    d->setClearColor(Color4B(0, 0, 0, 255));
    d->setRenderBackend(&backend);
    d->mainLoop(1.f / 45);
    d->setRenderBackend(nullptr);

    if (const char* out = std::getenv("KESTRAFIN_PNG_DIR"))
        backend.savePNG(std::string(out) + "/engine_core_frame.png");

    auto isColor = [&](int x, int y, Color4B c) {
        Color4B p = backend.getPixel(x, y);
        return p.r == c.r && p.g == c.g && p.b == c.b;
    };
    const Color4B black(0, 0, 0, 255), blue(0, 0, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);
    EXPECT_TRUE(isColor(10, 20, black));  // top bar
    EXPECT_TRUE(isColor(10, 400, black)); // bottom bar
    EXPECT_TRUE(isColor(10, 360, red));   // design (20, 20): bottom-left corner
    EXPECT_TRUE(isColor(110, 360, blue)); // design (220, 20): right of the red box
    EXPECT_TRUE(isColor(10, 60, blue));   // design (20, 620): top-left
    // Turned box: design x 750..850, y 300..500, so pixels x 375..425, y 120..220.
    EXPECT_TRUE(isColor(400, 160, green)); // design (800, 420)
    EXPECT_TRUE(isColor(400, 205, green)); // design (800, 330)
    EXPECT_TRUE(isColor(440, 160, blue));  // design (880, 420): outside the turned box
    EXPECT_TRUE(isColor(400, 110, blue));  // design (800, 520): above it
}
