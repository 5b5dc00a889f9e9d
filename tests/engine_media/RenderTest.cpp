/*
 * Checks drawing at two levels. Some tests walk a node tree with a Renderer and inspect the quads,
 * batches and scissors it recorded, with no backend at all. Others set the view's frame and design
 * sizes, hand a scene to the Director, draw one frame into a SoftwareRenderBackend and read pixels
 * back. Probe coordinates are therefore frame pixels with y down, while node positions are design
 * units with y up, and the expected values depend on the sizes set at the start of the test. One
 * test draws no scene and follows the lifetimes of textures and their device copies instead.
 */
#include <cmath>

#include "MediaFixture.h"
#include "engine/app/Director.h"
#include "engine/platform/View.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/FontCache.h"
#include "engine/scene/Scene.h"

using namespace engine;
using media::MediaTest;

namespace {
// The anchor moves to the bottom-left corner so that r is exactly the area covered in the parent's
// space. With a centred anchor the position would name the middle, and the clip and pixel sums in
// these tests would be off by half a size.
Sprite* solid(const Rect& r, const Color3B& c)
{
    Sprite* s = Sprite::createSolid(r.size);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(r.origin);
    s->setColor(c);
    return s;
}
} // namespace

TEST_F(MediaTest, DrawOrderAndBatchingForAKnownTree)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    Node* root = Node::create();
    Sprite* a = Sprite::createWithSpriteFrameName("Red");
    Sprite* b = Sprite::createWithSpriteFrameName("Blue");
    Sprite* c = Sprite::create("UI/Quad.png");
    Sprite* d = Sprite::createWithSpriteFrameName("Red");
    Sprite* below = Sprite::createWithSpriteFrameName("Blue");
    root->addChild(a, 0);
    root->addChild(b, 0);
    root->addChild(c, 1);
    root->addChild(d, 2);
    a->addChild(below, -1); // drawn before its parent
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    d->setTag(4);
    below->setTag(5);
    // The tag doubles as the x position in hundreds, so a quad's centre tells which sprite it came
    // from: c has tag 3 and lands at 300.
    for (Sprite* s : {a, b, c, d, below})
        s->setPosition(float(s->getTag() * 100), 0);
    Renderer r;
    r.beginFrame();
    root->visit(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.quadCount(), 5u);
    // Quad centres follow the visit order: below(5) a(1) b(2) c(3) d(4); a's child sits relative to a.
    const float wantX[5] = {100 - 16 + 500, 100, 200, 300, 400}; // a's origin is its bottom-left corner
    for (int i = 0; i < 5; ++i) {
        const Quad& q = r.quads()[i];
        // Averaging two opposite corners gives the centre. The first quad is the child: its parent
        // is centred on 100 and 32 wide, so the parent's left edge is 84, and 84 + 500 = 584.
        EXPECT_FLOAT_EQ((q.v[0].pos.x + q.v[2].pos.x) / 2, wantX[i]) << i;
    }
    // Sheet sprites share one texture: below+a+b in one batch, c its own, d another.
    ASSERT_EQ(r.batchCount(), 3u);
    // The z orders 0, 1, 2 put c between sprites of the sheet. The last sprite uses the sheet's
    // texture again but cannot join the first batch without being drawn before c, so it needs a
    // third one.
    EXPECT_EQ(r.batches()[0].count, 3u);
    EXPECT_EQ(r.batches()[1].texture, c->getTexture());
    EXPECT_EQ(r.batches()[2].count, 1u);
    // Hidden subtrees draw nothing.
    a->setVisible(false);
    // The same renderer is used again, so the count also shows that beginFrame drops the five old
    // quads. Hiding a takes its child along, which leaves b, c and d.
    r.beginFrame();
    root->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(r.quadCount(), 3u);
}

TEST_F(MediaTest, NestedClippingIntersectsScissors)
{
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(10, 20);
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(50, 50, 100, 100));
    // At 200x200 the sprite is larger than both clip rectangles, so clipping matters on every
    // frame drawn here.
    Sprite* s = solid(Rect(0, 0, 200, 200), Color3B::WHITE);
    Sprite* outside = solid(Rect(0, 0, 5, 5), Color3B::WHITE);
    inner->addChild(s);
    outer->addChild(inner);
    Node* root = Node::create();
    root->addChild(outer);
    // Added after the outer clip node at the same z order, so it is visited once both scissors
    // should be gone. A scissor left on the stack would show up in its batch.
    root->addChild(outside);
    Renderer r;
    r.beginFrame();
    root->visit(r, AffineTransform::IDENTITY);
    ASSERT_EQ(r.batchCount(), 2u);
    EXPECT_TRUE(r.batches()[0].scissored);
    EXPECT_EQ(r.batches()[0].scissor,
              Rect(60, 70, 50, 50));        // outer (10..110, 20..120) ∩ inner (60..160, 70..170)
    EXPECT_FALSE(r.batches()[1].scissored); // popped after the subtree
    // With its own clipping off, the inner node must still pass on the outer one's scissor: the
    // outer position (10, 20) with its full 100x100 size.
    inner->setClippingEnabled(false);
    r.beginFrame();
    root->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(r.batches()[0].scissor, Rect(10, 20, 100, 100));
}

TEST_F(MediaTest, SoftwareBackendDrawsTheTreePixelExact)
{
    // 200x100 frame, design 400x200: one design unit is half a pixel.
    mHarness->GetView()->setFrameSize(200, 100);
    mHarness->GetView()->setDesignResolutionSize(400, 200, ResolutionPolicy::EXACT_FIT);
    Scene* scene = Scene::create();
    // Covers pixels x 0 to 50 and y 50 to 100, because design y 0 is the bottom row of the frame.
    // The probe at (10, 90) is inside and the one at (60, 90) is just past the right edge.
    scene->addChild(solid(Rect(0, 0, 100, 100), Color3B::RED)); // bottom-left
    Sprite* quad = Sprite::create("UI/Quad.png");               // 4x4 texel quadrants
    quad->setAnchorPoint(Vec2(0, 0));
    // The texture is 4 texels wide, so 4 * 50 = 200 design units, or 100 pixels. Placed at x 200
    // it fills the right half of the frame.
    quad->setScale(50); // 200x200 design units
    quad->setPosition(200, 0);
    scene->addChild(quad);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 40, 40));
    // The clip spans design y 150 to 190, which is pixel y 5 to 25, and pixel x 0 to 20. The green
    // sprite is 400 units wide, so without the clip it would also cover the probe at (30, 15).
    clip->setPosition(0, 150);
    clip->addChild(solid(Rect(0, 0, 400, 50), Color3B::GREEN)); // clipped to 40x40
    scene->addChild(clip);
    // Design 120 to 160 on both axes becomes pixels x 60 to 80 and y 20 to 40, an area no other
    // node touches. The later probe at (70, 30) is its centre, so it blends with the clear colour
    // alone.
    Sprite* faded = solid(Rect(120, 120, 40, 40), Color3B::WHITE);
    faded->setOpacity(128);
    scene->addChild(faded);
    Director* director = Director::getInstance();
    director->setClearColor(Color4B(0, 0, 0, 255));
    director->runWithScene(scene);
    SoftwareRenderBackend backend;
    DrawOneFrame(backend);
    // The backend was built without a size, so this checks that its surface follows the frame's
    // 200 pixels and not the 400 design units. The probes below rely on that.
    ASSERT_EQ(backend.getSurface()->w, 200);
    struct Probe {
        int x, y;
        Color4B want;
    };
    const Probe probes[] = {
        {10, 90, Color4B(255, 0, 0, 255)},  // red square, pixel y down
        {60, 90, Color4B(0, 0, 0, 255)},    // clear colour right of it
        {110, 10, Color4B(255, 0, 0, 255)}, // texture top-left quadrant: red
        {190, 10, Color4B(0, 255, 0, 255)}, // top-right: green
        {110, 90, Color4B(0, 0, 255, 255)}, // bottom-left: blue
        {190, 90, Color4B(255, 255, 255, 255)}, {10, 15, Color4B(0, 255, 0, 255)}, // inside the clip
        {30, 15, Color4B(0, 0, 0, 255)},                                           // clipped away
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        Color4B got = backend.getPixel(p.x, p.y);
        EXPECT_NEAR(got.r, p.want.r, 2);
        EXPECT_NEAR(got.g, p.want.g, 2);
        EXPECT_NEAR(got.b, p.want.b, 2);
    }
    Color4B half = backend.getPixel(70, 30); // 50% white over black
    // White at opacity 128 over black gives 255 * 128 / 255 = 128. The wider tolerance leaves room
    // for rounding in the blend.
    EXPECT_NEAR(half.r, 128, 6);
    const std::string png = mRoot + "shot.png";
    ASSERT_TRUE(backend.savePNG(png));
    EXPECT_TRUE(std::filesystem::file_size(png) > 100);
}

// Every node kind in one picture; written to $KESTRAFIN_SHOWCASE when set, for a look by eye.
TEST_F(MediaTest, ShowcaseSceneRendersEveryNodeKind)
{
    mHarness->GetView()->setFrameSize(1136, 640);
    // Both sizes have nearly the same aspect, 1136 / 1024 and 640 / 577 each being about 1.109, so
    // the picture fills practically the whole frame.
    mHarness->GetView()->setDesignResolutionSize(1024, 577, ResolutionPolicy::SHOW_ALL);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    // The picture has to exist before the panel is created from it. Its border is 8 pixels wide
    // and its middle runs from 8 to 39, which matches the inner rectangle Rect(8, 8, 32, 32) given
    // to the Scale9Sprite, so only the middle colour lies in the stretched centre.
    media::writePng(mRoot + "res/UI/Panel.png", 48, 48, [](int x, int y) {
        bool edge = x < 8 || y < 8 || x >= 40 || y >= 40;
        return edge ? Color4B(240, 200, 60, 255) : Color4B(60, 80, 160, 230);
    });
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    scene->addChild(layer);
    // Returns the node so that a call such as setScale can be chained to it.
    auto place = [&](Node* n, float x, float y) {
        n->setPosition(x, y);
        layer->addChild(n);
        return n;
    };
    place(Sprite::create("UI/Quad.png"), 80, 480)->setScale(20);
    place(Sprite::createWithSpriteFrameName("Blue"), 200, 480)->setScale(2);
    Scale9Sprite* panel = Scale9Sprite::create("UI/Panel.png", Rect(0, 0, 48, 48), Rect(8, 8, 32, 32));
    panel->setPreferredSize(Size(300, 120));
    place(panel, 450, 480);
    Label* sys = Label::createWithSystemFont("System font, shadow", "Arial", 32);
    sys->enableShadow(Color4B(0, 0, 0, 200), Size(3, -3));
    place(sys, 250, 330);
    Label* ttf = Label::createWithTTF("TrueType, outline", FontCache::systemFontFile("Bold"), 36);
    ASSERT_NE(ttf, nullptr);
    ttf->enableOutline(Color4B(200, 30, 30, 255), 3);
    place(ttf, 250, 250);
    Label* bm = Label::createWithBMFont("Fonts/Digits.fnt", "12 21 A");
    bm->setScale(3);
    bm->enableOutline(Color4B(0, 0, 0, 255), 1);
    place(bm, 250, 160);
    Label* boxed =
        Label::createWithSystemFont("Wrapped text inside a fixed box, centred both ways", "", 24,
                                    Size(260, 140), TextHAlignment::CENTER, TextVAlignment::CENTER);
    place(boxed, 800, 300);
    // Placed at x 700 with a width of 150, the clip ends at design x 850. The red sprite is 32 * 8
    // = 256 units wide and would reach 956 if nothing cut it off.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 150, 80));
    Sprite* big = Sprite::createWithSpriteFrameName("Red");
    big->setAnchorPoint(Vec2(0, 0));
    big->setScale(8);
    clip->addChild(big);
    place(clip, 700, 60);
    ParticleSystemQuad* fx = ParticleSystemQuad::create("Fx/Spark.plist");
    ASSERT_NE(fx, nullptr);
    fx->setDuration(-1);
    place(fx, 950, 100);
    Director* director = Director::getInstance();
    director->setClearColor(Color4B(40, 44, 52, 255));
    director->runWithScene(scene);
    // The steps give the particle system time to emit before the picture is taken; the count is
    // checked after drawing.
    mHarness->Step(30);
    SoftwareRenderBackend backend;
    DrawOneFrame(backend);
    EXPECT_GT(fx->getParticleCount(), 5u);
    // The clipped sprite stops at the clip's right edge (design x 850).
    const Vec2 inside = mHarness->GetView()->designToPixel(Vec2(840, 100));
    // Both points lie ten design units from the clip's edge, about eleven pixels, so rounding in
    // designToPixel cannot move them across it.
    const Vec2 beyond = mHarness->GetView()->designToPixel(Vec2(860, 100));
    // Red alone is enough to tell sprite from background here, since the clear colour's red is 40.
    EXPECT_EQ(backend.getPixel(int(inside.x), int(inside.y)).r, 255);
    EXPECT_EQ(backend.getPixel(int(beyond.x), int(beyond.y)), Color4B(40, 44, 52, 255));
    if (const char* out = std::getenv("KESTRAFIN_SHOWCASE")) {
        EXPECT_TRUE(backend.savePNG(out));
    }
}

TEST_F(MediaTest, DeviceTexturesLiveAndDieWithTheirTextures)
{
    const uint8_t px[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Textures still held by the pool from earlier work would otherwise die at the second drain
    // and spoil the count taken next.
    AutoreleasePool::shared().drain();
    const int live = Texture2D::liveCount();
    // Made on the heap so that the test can destroy it while b is still alive.
    auto* backend = new SoftwareRenderBackend(8, 8);
    Texture2D* a = Texture2D::createWithRGBA(px, 2, 2);
    Texture2D* b = Texture2D::createWithRGBA(px, 2, 2);
    // Each texture needs a reference of its own here, because the drain that follows gives up the
    // pool's. After it, the release calls below are what ends them.
    a->retain();
    b->retain();
    AutoreleasePool::shared().drain();
    SDL_Texture* da = backend->textureFor(a);
    ASSERT_NE(da, nullptr);
    a->setAliasTexParameters();
    EXPECT_EQ(backend->textureFor(a), da); // new parameters, same upload
    ASSERT_NE(backend->textureFor(b), nullptr);
    a->release(); // the texture dies first: its device copy goes with it
    // Only b is left above the starting count, so the backend's device copy did not keep a alive.
    EXPECT_EQ(Texture2D::liveCount(), live + 1);
    delete backend; // the backend dies first: the texture forgets its copy
    EXPECT_EQ(b->getBackendHandle(backend), nullptr);
    b->release();
    EXPECT_EQ(Texture2D::liveCount(), live);
}

// A full-screen background at 1:1 used to crash SDL's software rasteriser
// (large textured triangles); big quads now go down in pieces.
TEST_F(MediaTest, FullScreenTexturedQuadDrawsWhole)
{
    const int w = 1024, h = 768;
    media::writePng(mRoot + "res/UI/Big.png", w, h, [](int x, int y) {
        if (y < h / 2) return x < w / 2 ? media::kRed : media::kGreen;
        return x < w / 2 ? media::kBlue : media::kWhite;
    });
    mHarness->GetView()->setFrameSize(w, h);
    // Frame and design sizes are equal, so one texel falls on one pixel and the probes can ask for
    // exact colours with no tolerance.
    mHarness->GetView()->setDesignResolutionSize(w, h, ResolutionPolicy::EXACT_FIT);
    Scene* scene = Scene::create();
    Sprite* big = Sprite::create("UI/Big.png");
    ASSERT_NE(big, nullptr);
    big->setAnchorPoint(Vec2(0, 0));
    scene->addChild(big);
    Director* director = Director::getInstance();
    director->setClearColor(Color4B(0, 0, 0, 255));
    director->runWithScene(scene);
    SoftwareRenderBackend backend;
    DrawOneFrame(backend);
    struct Probe {
        int x, y;
        Color4B want;
    };
    // The probes sit near the four corners, two pixels either side of the centre where the colours
    // meet, and once inside the blue quarter. A missing or shifted piece of the quad would show
    // the black clear colour or a neighbour's.
    const Probe probes[] = {
        {1, 1, media::kRed},
        {w - 2, 1, media::kGreen},
        {1, h - 2, media::kBlue},
        {w - 2, h - 2, media::kWhite},
        {w / 2 - 2, h / 2 - 2, media::kRed},
        {w / 2 + 2, h / 2 + 2, media::kWhite},
        {300, 600, media::kBlue},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(backend.getPixel(p.x, p.y), p.want);
    }
}

// Absurd transforms (a runaway tween, a NaN from a bad table value) must not
// crash the software rasteriser; sane nodes beside them still draw.
TEST_F(MediaTest, AbsurdQuadsDoNotStopTheFrame)
{
    mHarness->GetView()->setFrameSize(64, 64);
    mHarness->GetView()->setDesignResolutionSize(64, 64, ResolutionPolicy::EXACT_FIT);
    Scene* scene = Scene::create();
    const float nan = std::nanf("");
    // The scales go from merely huge to values whose products with coordinates may overflow a
    // float, then to NaN, which compares false with everything and so slips through plain range
    // checks.
    const float scales[] = {1e4f, 1e12f, 1e30f, nan};
    for (float s : scales) {
        Sprite* q = Sprite::create("UI/Quad.png");
        q->setPosition(32, 32);
        q->setScale(s);
        scene->addChild(q);
    }
    Sprite* nanPos = Sprite::create("UI/Quad.png");
    nanPos->setPosition(nan, 10);
    scene->addChild(nanPos);
    Sprite* sane = Sprite::create("UI/Quad.png");
    sane->setAnchorPoint(Vec2(0, 0));
    sane->setPosition(4, 4);
    sane->setScale(2);
    // The higher z order draws this sprite after the absurd ones, so a giant quad that does get
    // drawn cannot hide it.
    scene->addChild(sane, 1);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    SoftwareRenderBackend backend;
    DrawOneFrame(backend);
    // The sprite is 4 * 2 = 8 units wide and starts at (4, 4), so it covers pixels x 4 to 12 and y
    // 52 to 60. Row 53 is in its upper half and row 59 in its lower half.
    EXPECT_EQ(backend.getPixel(5, 64 - 11), media::kRed); // the sane sprite's top-left quadrant
    EXPECT_EQ(backend.getPixel(5, 64 - 5), media::kBlue); // and its bottom-left one
}
