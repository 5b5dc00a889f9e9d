/*
 * Draws sprites and nine-slice sprites into a Renderer and checks the quads that come out, corner
 * by corner. A test builds a node from an image or a named frame, drawOne visits it in a fresh
 * renderer, and the recorded positions and texture coordinates are compared with values worked out
 * by hand. The nine-slice tests mostly look one step earlier, at the slices computeSlices returns
 * before drawing. Frame names resolve through the shared SpriteFrameCache, so a sheet has to be
 * registered before a sprite asks for one of its frames.
 */
#include "engine/render/Sprite.h"
#include "MediaFixture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/backend/Renderer.h"

using namespace engine;
using media::MediaTest;

namespace {
struct Corner {
    float x, y, u, v;
};

// The corners must be listed in the quad's own vertex order: bottom-left, bottom-right, top-right,
// top-left. The trace adds the failing corner's index to the message.
void expectQuad(const Quad& q, const Corner (&want)[4])
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(q.v[i].pos.x, want[i].x);
        EXPECT_FLOAT_EQ(q.v[i].pos.y, want[i].y);
        EXPECT_FLOAT_EQ(q.v[i].u, want[i].u);
        EXPECT_FLOAT_EQ(q.v[i].v, want[i].v);
    }
}

// The node is visited without a parent and under the identity transform, so the positions in the
// quads come from the node's own position, anchor and size alone.
Renderer drawOne(Node* n)
{
    Renderer r;
    r.beginFrame();
    n->visit(r, AffineTransform::IDENTITY);
    return r;
}
} // namespace

TEST_F(MediaTest, SpriteQuadMapsRegionAndFlips)
{
    // The expected coordinates follow from a 64x32 sheet: u runs from 32/64 = 0.5 to 48/64 = 0.75,
    // and v from 8/32 = 0.25 to 16/32 = 0.5.
    Sprite* s = Sprite::create("UI/Sheet.png", Rect(32, 8, 16, 8)); // right half, rows 8..16
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(100, 50);
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(128);
    {
        Renderer r = drawOne(s);
        ASSERT_EQ(r.quadCount(), 1u);
        // bottom-left, bottom-right, top-right, top-left; v grows downwards in the image.
        expectQuad(
            r.quads()[0],
            {{100, 50, 0.5f, 0.5f}, {116, 50, 0.75f, 0.5f}, {116, 58, 0.75f, 0.25f}, {100, 58, 0.5f, 0.25f}});
        EXPECT_EQ(r.quads()[0].v[0].color, Color4B(10, 20, 30, 128));
        EXPECT_EQ(r.batches()[0].texture, s->getTexture());
    }
    // Flipping swaps the texture coordinates and leaves the corners where they were, so u and v
    // trade ends while the positions match the first draw.
    s->setFlippedX(true);
    s->setFlippedY(true);
    Renderer r = drawOne(s);
    expectQuad(
        r.quads()[0],
        {{100, 50, 0.75f, 0.25f}, {116, 50, 0.5f, 0.25f}, {116, 58, 0.5f, 0.5f}, {100, 58, 0.75f, 0.5f}});
}

TEST_F(MediaTest, SpriteFromFrameAndFrameChanges)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("Red");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 32, 32));
    EXPECT_TRUE(s->setSpriteFrame("Blue"));
    EXPECT_EQ(s->getTextureRect(), Rect(32, 0, 32, 32));
    // An unknown name must leave the sprite on the frame it had, which the unchanged rectangle
    // shows.
    EXPECT_FALSE(s->setSpriteFrame("Unknown"));
    EXPECT_EQ(s->getTextureRect(), Rect(32, 0, 32, 32));
    Renderer r = drawOne(s);
    ASSERT_EQ(r.quadCount(), 1u);
    // Anchor in the middle: the quad is centred on the node's position.
    EXPECT_FLOAT_EQ(r.quads()[0].v[0].pos.x, -16);
    // The node stays at the origin and the frame is 32 square, so half of it, 16, lies on either
    // side.
    EXPECT_FLOAT_EQ(r.quads()[0].v[2].pos.y, 16);
    EXPECT_FLOAT_EQ(r.quads()[0].v[0].u, 0.5f);
}

TEST_F(MediaTest, RepeatWrapTilesARegionLargerThanTheImage)
{
    Texture2D* t = TextureCache::getInstance()->addImage("UI/Quad.png");
    TexParams p;
    p.wrapS = p.wrapT = TextureWrap::Repeat;
    t->setTexParameters(p);
    Sprite* s = Sprite::createWithTexture(t, Rect(2, 0, 8, 4)); // x 2..10 over a 4-wide image
    s->setAnchorPoint(Vec2(0, 0));
    Renderer r = drawOne(s);
    // Periods: 2..4, 4..8, 8..10.
    ASSERT_EQ(r.quadCount(), 3u);
    // Widths follow the periods, 2, 4 and 2, laid end to end from x 0. In u the first piece starts
    // at 2/4 = 0.5 and the last ends at (10 - 8)/4 = 0.5.
    const float xs[3][2] = {{0, 2}, {2, 6}, {6, 8}};
    const float us[3][2] = {{0.5f, 1}, {0, 1}, {0, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Quad& q = r.quads()[i];
        EXPECT_FLOAT_EQ(q.v[0].pos.x, xs[i][0]);
        EXPECT_FLOAT_EQ(q.v[1].pos.x, xs[i][1]);
        EXPECT_FLOAT_EQ(q.v[0].u, us[i][0]);
        EXPECT_FLOAT_EQ(q.v[1].u, us[i][1]);
        EXPECT_FLOAT_EQ(q.v[0].v, 1);
        EXPECT_FLOAT_EQ(q.v[3].v, 0);
    }
    // The pieces share one texture, so splitting the region must not cost extra batches.
    EXPECT_EQ(r.batchCount(), 1u);
    // Without the repeat wrap only the part inside the image is drawn, the same on every backend.
    t->setTexParameters(TexParams());
    Renderer clamp = drawOne(s);
    // Region 2..10 meets the image 0..4 in 2..4, so two texels are drawn at x 0..2 and the other
    // six units stay empty.
    ASSERT_EQ(clamp.quadCount(), 1u);
    EXPECT_FLOAT_EQ(clamp.quads()[0].v[0].pos.x, 0);
    EXPECT_FLOAT_EQ(clamp.quads()[0].v[1].pos.x, 2);
    EXPECT_FLOAT_EQ(clamp.quads()[0].v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(clamp.quads()[0].v[1].u, 1);
    s->setFlippedX(true); // mirrored: the kept texels land on the right
    Renderer flipped = drawOne(s);
    // The kept two units move from 0..2 to 8 - 2 = 6..8, and u now starts at the image's right
    // edge.
    EXPECT_FLOAT_EQ(flipped.quads()[0].v[0].pos.x, 6);
    EXPECT_FLOAT_EQ(flipped.quads()[0].v[1].pos.x, 8);
    EXPECT_FLOAT_EQ(flipped.quads()[0].v[0].u, 1);
    s->setTextureRect(Rect(10, 0, 4, 4)); // wholly outside: nothing
    EXPECT_EQ(drawOne(s).quadCount(), 0u);
}

TEST_F(MediaTest, NineSliceGeometry)
{
    // Region 30x30 at (0, 0); centre 10..20 both ways; corners stay 10x10.
    media::writePng(mRoot + "res/UI/Nine.png", 30, 30, [](int, int) { return media::kWhite; });
    Scale9Sprite* s = Scale9Sprite::create("UI/Nine.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    struct Case {
        Size size;
        size_t slices;
        float midW, midH;
    };
    // The middle is what the two 10-unit caps leave: 100 - 20 = 80 by 60 - 20 = 40. At width 20
    // the caps use it all, leaving 2 columns of 3 rows.
    const Case cases[] = {
        {{100, 60}, 9, 80, 40}, // stretched
        {{30, 30}, 9, 10, 10},  // natural size
        {{20, 60}, 6, 0, 40},   // narrower than both caps: no centre column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        s->setPreferredSize(c.size);
        auto slices = s->computeSlices();
        ASSERT_EQ(slices.size(), c.slices);
        float area = 0;
        for (auto& sl : slices)
            area += sl.dst.size.width * sl.dst.size.height;
        EXPECT_FLOAT_EQ(area, c.size.width * c.size.height); // tiles cover the box exactly
        // Index 4 is the centre only in a full 3x3 grid, so the case with six slices is checked by
        // count and area alone.
        if (c.slices == 9) {
            EXPECT_EQ(slices[4].src, Rect(10, 10, 10, 10));
            EXPECT_FLOAT_EQ(slices[4].dst.size.width, c.midW);
            EXPECT_FLOAT_EQ(slices[4].dst.size.height, c.midH);
            // Top-left corner: image top (y 0) at the node's top.
            EXPECT_EQ(slices[0].src, Rect(0, 0, 10, 10));
            EXPECT_EQ(slices[0].dst, Rect(0, c.size.height - 10, 10, 10));
        }
    }
    s->setPreferredSize(Size(100, 60));
    EXPECT_EQ(drawOne(s).quadCount(), 9u);
}

TEST_F(MediaTest, NineSliceFromFrameUsesTheFrameRegion)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("UI/Sheet.png.plist"));
    // The centre rectangle is relative to the frame, not the sheet. Blue starts at x 32, so the
    // last corner is read from 32 + 8 + 16 = 56 across and 24 down.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("Blue", Rect(8, 8, 16, 16));
    ASSERT_NE(s, nullptr);
    s->setPreferredSize(Size(64, 64));
    auto slices = s->computeSlices();
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].src, Rect(32, 0, 8, 8));
    EXPECT_EQ(slices[8].src, Rect(56, 24, 8, 8));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("Nope", Rect()), nullptr);
}
