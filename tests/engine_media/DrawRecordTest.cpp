// The frame record of the SDL backend: which quads are rectangle copies, where
// they land in whole pixels, and which rectangles two frames differ in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/backend/DrawRecord.h"

using namespace engine;

namespace {

// White is the default colour, so a quad keeps one tint across its corners unless a test recolours
// one of them.
SDL_Vertex vertex(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255})
{
    SDL_Vertex r;
    r.position = SDL_FPoint{x, y};
    r.color = c;
    r.tex_coord = SDL_FPoint{u, v};
    return r;
}

// Corners bl, br, tr, tl of a sprite at (x, y) (top-left, pixels, y down), w x h, showing texels
// [u0, u1) x [v0, v1) of a 64x32 texture, turned by `degrees` about its centre.
struct Sprite {
    float x, y, w, h;
    // A start texel greater than its end describes a mirrored sprite: u0 = 28 with u1 = 8 shows
    // the columns [8, 28) right to left.
    float u0 = 0, v0 = 0, u1 = 64, v1 = 32;
    float degrees = 0;
};

// Offsets from the centre are turned first and moved to the centre afterwards, so the rotation
// leaves the centre in place. Since y runs down, the bottom corners have the larger y: {0, 0, 20,
// 10} has its centre at (10, 5), and corner 0 lands at (0, 10). Texels become texture coordinates
// by dividing by 64 and 32, so texel column 8 gives u = 0.125.
void corners(const Sprite& s, SDL_Vertex (&c)[4])
{
    const float cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    const float px[4] = {-s.w / 2, s.w / 2, s.w / 2, -s.w / 2},
                py[4] = {s.h / 2, s.h / 2, -s.h / 2, -s.h / 2};
    const float us[4] = {s.u0, s.u1, s.u1, s.u0}, vs[4] = {s.v1, s.v1, s.v0, s.v0};
    // The sine of a rounded pi is not exactly zero, so a 180 degree turn can leave corners a
    // rounding error away from whole pixels. The rectangle test has to accept that much.
    const float a = s.degrees * 3.14159265f / 180.f, ca = std::cos(a), sa = std::sin(a);
    for (int k = 0; k < 4; ++k)
        c[k] = vertex(cx + px[k] * ca - py[k] * sa, cy + px[k] * sa + py[k] * ca, us[k] / 64.f, vs[k] / 32.f);
}

// The clipSafe argument is not stored in the item. It only picks the kind and the source size, and
// the growth test asserts the resulting flag before relying on it.
DrawItem item(float x, float y, float w, float h, uint32_t texture = 1, bool clipSafe = true,
              bool snapped = false)
{
    DrawItem it;
    it.snapped = snapped;
    it.kind = clipSafe ? DrawKind::Stretched : DrawKind::Copy;
    it.target = SDL_FRect{x, y, w, h};
    // With clipSafe the source is as large as the target, one texel per pixel. Without it a 7x7
    // source is stretched over the target, for example over 100x50 pixels.
    it.source = SDL_Rect{0, 0, clipSafe ? int(w) : 7, clipSafe ? int(h) : 7};
    it.key.texture[0] = texture;
    SDL_Vertex c[4] = {vertex(x, y + h, 0, 1), vertex(x + w, y + h, 1, 1), vertex(x + w, y, 1, 0),
                       vertex(x, y, 0, 0)};
    // The key receives the unrounded corner positions, so two snapped items can differ here and
    // still have to compare as the same quad.
    for (int k = 0; k < 4; ++k) {
        it.key.corner[k].x = c[k].position.x;
        it.key.corner[k].y = c[k].position.y;
    }
    // This comes last because it works on the fields filled in above. Code that changes a field
    // afterwards has to call it again, as the mirrored case below does after setting flip.
    finishItem(it, SDL_Rect{0, 0, 400, 300});
    return it;
}

// The rectangles count as a union, so r may be covered by several pieces together. An empty r is
// covered by anything, even by an empty list.
bool covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& r)
{
    // Every pixel of r lies in some rectangle.
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            bool in = false;
            // Right and bottom edges are exclusive: a rectangle with x = 10 and w = 50 holds
            // columns 10 to 59.
            for (const SDL_Rect& d : rects)
                in = in || (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h);
            if (!in) return false;
        }
    return true;
}

// One shared pixel is enough. Rectangles that merely share an edge do not intersect, and neither
// does an empty one.
bool touches(const std::vector<SDL_Rect>& rects, const SDL_Rect& r)
{
    for (const SDL_Rect& d : rects)
        if (SDL_HasIntersection(&d, &r)) return true;
    return false;
}

} // namespace

TEST(DrawRecord, TellsRectangleCopiesFromTriangles)
{
    struct Case {
        const char* what;
        Sprite sprite;
        bool rectangle;
        SDL_Rect source;
        int flip;
    };
    // A mirrored quad still expects a source of positive size, with the direction carried by flip
    // alone. The 90 degree turn has upright edges, but its u runs down the side, which no flip can
    // express. Half a texel fails because SDL_Rect holds whole numbers.
    const Case cases[] = {
        {"whole texture, sub-pixel place",
         {10.25f, 20.75f, 71.f, 35.5f},
         true,
         {0, 0, 64, 32},
         SDL_FLIP_NONE},
        {"sheet frame", {0, 0, 20, 10, 8, 4, 28, 14}, true, {8, 4, 20, 10}, SDL_FLIP_NONE},
        {"above and left of the frame", {-100.3f, -60.7f, 50.1f, 20.9f}, true, {0, 0, 64, 32}, SDL_FLIP_NONE},
        {"mirrored across", {0, 0, 20, 10, 28, 4, 8, 14}, true, {8, 4, 20, 10}, SDL_FLIP_HORIZONTAL},
        {"upside down", {0, 0, 20, 10, 8, 14, 28, 4}, true, {8, 4, 20, 10}, SDL_FLIP_VERTICAL},
        {"turned 180 degrees",
         {5, 5, 64, 32, 0, 0, 64, 32, 180},
         true,
         {0, 0, 64, 32},
         SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
        {"turned 30 degrees", {5, 5, 64, 32, 0, 0, 64, 32, 30}, false, {}, 0},
        {"turned 90 degrees", {5, 5, 64, 32, 0, 0, 64, 32, 90}, false, {}, 0},
        {"half a texel", {0, 0, 20, 10, 8.5f, 4, 28, 14}, false, {}, 0},
        {"empty", {0, 0, 0, 10}, false, {}, 0},
        {"beyond the blitter's reach", {-20000, 0, 40000, 10}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Vertex v[4];
        corners(c.sprite, v);
        SDL_Rect source{};
        SDL_FRect target{};
        // -1 is no combination of SDL flip bits, so a call that forgets to set flip cannot pass
        // for SDL_FLIP_NONE.
        int flip = -1;
        ASSERT_EQ(quadAsRectangle(v, 64, 32, source, target, flip), c.rectangle);
        // The outputs are compared only for accepted quads; the rejected cases list placeholder
        // values for them.
        if (!c.rectangle) continue;
        EXPECT_EQ(source.x, c.source.x);
        EXPECT_EQ(source.y, c.source.y);
        EXPECT_EQ(source.w, c.source.w);
        EXPECT_EQ(source.h, c.source.h);
        EXPECT_EQ(flip, c.flip);
        EXPECT_NEAR(target.x, c.sprite.x, 1e-3);
        EXPECT_NEAR(target.y, c.sprite.y, 1e-3);
        EXPECT_NEAR(target.w, c.sprite.w, 1e-3);
        EXPECT_NEAR(target.h, c.sprite.h, 1e-3);
        // Added up again (as a GL renderer does) the edges are the corners', to the last bit.
        float right = v[0].position.x, bottom = v[0].position.y;
        // The maximum is taken over all four corners because corner 0 is not always bottom left:
        // after the 180 degree turn it is the top right one.
        for (const SDL_Vertex& k : v) {
            right = std::max(right, k.position.x);
            bottom = std::max(bottom, k.position.y);
        }
        // This is exact on purpose. A width taken as right minus left is rounded, and adding it
        // back to the left edge can miss the corner by the last bit.
        EXPECT_EQ(target.x + target.w, right);
        EXPECT_EQ(target.y + target.h, bottom);
    }
}

TEST(DrawRecord, SkewColourAndNaNKeepTriangles)
{
    SDL_Vertex v[4];
    corners(Sprite{0, 0, 20, 10}, v);
    SDL_Rect s;
    SDL_FRect t;
    int f;
    SDL_Vertex skewed[4] = {v[0], v[1], v[2], v[3]};
    skewed[2].position.x += 3; // top edge slides: a parallelogram
    skewed[3].position.x += 3;
    EXPECT_FALSE(quadAsRectangle(skewed, 64, 32, s, t, f));
    SDL_Vertex shaded[4] = {v[0], v[1], v[2], v[3]};
    shaded[2].color.r = 0; // a gradient is not one tint
    EXPECT_FALSE(quadAsRectangle(shaded, 64, 32, s, t, f));
    SDL_Vertex lost[4] = {v[0], v[1], v[2], v[3]};
    // Both right corners get the NaN, so the edge stays consistent. Comparisons such as "differs
    // by more than" are false for NaN, so a check written that way would let the quad through.
    lost[1].position.x = lost[2].position.x = std::nanf("");
    EXPECT_FALSE(quadAsRectangle(lost, 64, 32, s, t, f));
    // Untextured: a fill, whatever the texture coordinates say.
    SDL_Vertex solid[4] = {v[0], v[1], v[2], v[3]};
    solid[0].tex_coord.x = 0.3f;
    // A texture size of 0 by 0 stands for no texture, so the bent coordinate must not matter.
    EXPECT_TRUE(quadAsRectangle(solid, 0, 0, s, t, f));
}

TEST(DrawRecord, SnapsToThePixelsWhoseCentresItCovers)
{
    struct Case {
        SDL_FRect r;
        SDL_Rect want;
    };
    // Pixel i counts when i + 0.5 lies in the rectangle, left edge included and right edge
    // excluded. From 10.5 to 26.5 that gives pixels 10 to 25; from 10.51 to 26.71 it gives 11 to
    // 26. A sliver from 0.2 to 0.4 holds no centre and comes out empty, while 7.4 to 7.7 holds 7.5
    // and keeps one column.
    const Case cases[] = {
        {{10, 20, 16, 8}, {10, 20, 16, 8}},       {{10.3f, 20.7f, 16, 8}, {10, 21, 16, 8}},
        {{10.5f, 20.5f, 16, 8}, {10, 20, 16, 8}}, {{10.51f, 20, 16.2f, 8}, {11, 20, 16, 8}},
        {{-3.7f, -0.2f, 5.1f, 1}, {-4, 0, 5, 1}}, {{0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}},
        {{7.4f, 3, 0.3f, 2}, {7, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = snappedPixels(c.r);
        SCOPED_TRACE(std::to_string(c.r.x) + "," + std::to_string(c.r.y) + " " + std::to_string(c.r.w) + "x" +
                     std::to_string(c.r.h));
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

TEST(DrawRecord, DamageCoversWhatChangedAndNothingElse)
{
    const DrawItem a = item(10, 10, 50, 40), b = item(100, 10, 50, 40), c = item(200, 100, 50, 40);
    const DrawItem d = item(300, 200, 40, 40);
    const SDL_Rect frame{0, 0, 400, 300};
    struct Case {
        const char* what;
        std::vector<DrawItem> before, now;
        std::vector<SDL_Rect> changed; ///< must be covered
        std::vector<SDL_Rect> kept;    ///< must not be touched
    };
    const DrawItem bMoved = item(110, 20, 50, 40), bRetextured = item(100, 10, 50, 40, 2);
    // When a quad comes or goes, c changes its index but not its pixels, so comparing the lists
    // position by position would damage it wrongly. In the swap a and b do not overlap, so no
    // particular area is demanded, only that c stays untouched.
    const std::vector<Case> cases = {
        {"the same frame", {a, b, c}, {a, b, c}, {}, {a.bounds, b.bounds, c.bounds}},
        {"one quad moved", {a, b, c}, {a, bMoved, c}, {b.bounds, bMoved.bounds}, {a.bounds, c.bounds}},
        {"one quad's texture", {a, b, c}, {a, bRetextured, c}, {b.bounds}, {a.bounds, c.bounds}},
        {"a quad came in the middle", {a, c}, {a, d, c}, {d.bounds}, {a.bounds, c.bounds}},
        {"a quad went", {a, b, c}, {a, c}, {b.bounds}, {a.bounds, c.bounds}},
        {"two quads swapped order", {a, b, c}, {b, a, c}, {}, {c.bounds}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<SDL_Rect> damage = findDamage(k.before, k.now, frame);
        // Only the identical frame may give no damage. The swapped order also lists nothing under
        // changed, yet it must report some, hence the check on the name.
        EXPECT_EQ(damage.empty(), k.changed.empty() && std::string(k.what) == "the same frame");
        for (const SDL_Rect& r : k.changed)
            EXPECT_TRUE(covers(damage, r));
        for (const SDL_Rect& r : k.kept)
            EXPECT_FALSE(touches(damage, r));
        EXPECT_EQ(sameFrame(k.before, k.now), damage.empty());
    }
}

// Where copies land on whole pixels, one moved by less than a pixel draws the same pixels: it is
// the same quad unless it lands on other pixels (or shows other texels).
TEST(DrawRecord, SnappedCopiesAreTheSameWhileTheyLandOnTheSamePixels)
{
    // The target spans 10.2 to 60.2 and lands on columns 10 to 59. Starting at 10.4 gives the same
    // columns, starting at 10.7 gives 11 to 60.
    const DrawItem at = item(10.2f, 20.f, 50, 40, 1, true, true);
    struct Case {
        const char* what;
        DrawItem now;
        bool same;
    } cases[] = {
        {"moved a fifth of a pixel", item(10.4f, 20.1f, 50, 40, 1, true, true), true},
        {"moved onto the next pixel", item(10.7f, 20.f, 50, 40, 1, true, true), false},
        {"a pixel wider", item(10.2f, 20.f, 51, 40, 1, true, true), false},
        {"another texture", item(10.2f, 20.f, 50, 40, 2, true, true), false},
        {"moved a fifth of a pixel, not snapped", item(10.4f, 20.1f, 50, 40, 1, true, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sameFrame({at}, {c.now}), c.same);
        EXPECT_EQ(findDamage({at}, {c.now}, SDL_Rect{0, 0, 400, 300}).empty(), c.same);
    }
    DrawItem mirrored = item(10.2f, 20.f, 50, 40, 1, true, true);
    mirrored.flip = SDL_FLIP_HORIZONTAL;
    finishItem(mirrored, SDL_Rect{0, 0, 400, 300});
    EXPECT_FALSE(sameFrame({at}, {mirrored}));
}

TEST(DrawRecord, DamageGrowsOverQuadsThatClippingWouldChange)
{
    // A scaled copy straddling the change must be redrawn whole, and so must one it then reaches.
    const SDL_Rect frame{0, 0, 400, 300};
    const DrawItem moving = item(10, 10, 20, 20), moved = item(12, 10, 20, 20);
    // The change spans x 10 to 32, so it reaches scaled, which starts at 25, but not scaled2,
    // which starts at 110. Only the grown damage, now up to 125, meets scaled2, so a single pass
    // over the quads in an unlucky order is not enough.
    const DrawItem scaled = item(25, 0, 100, 50, 3, false), scaled2 = item(110, 40, 100, 50, 4, false);
    const DrawItem safe = item(0, 20, 300, 100, 5, true); // clip-safe: may be cut
    ASSERT_FALSE(scaled.clipSafe);
    ASSERT_TRUE(safe.clipSafe);
    const std::vector<DrawItem> before = {safe, moving, scaled, scaled2},
                                now = {safe, moved, scaled, scaled2};
    const std::vector<SDL_Rect> damage = findDamage(before, now, frame);
    EXPECT_TRUE(covers(damage, scaled.bounds));
    EXPECT_TRUE(covers(damage, scaled2.bounds));
    EXPECT_FALSE(covers(damage, safe.bounds));
    for (const SDL_Rect& r : damage)
        for (const DrawItem* unsafe : {&scaled, &scaled2}) {
            SDL_Rect both;
            if (SDL_IntersectRect(&r, &unsafe->bounds, &both)) {
                // An intersection as large as the quad means that this one rectangle contains it
                // whole. The covers check alone would also accept a quad split between two
                // rectangles, each of which would clip it.
                EXPECT_EQ(both.w, unsafe->bounds.w);
                EXPECT_EQ(both.h, unsafe->bounds.h);
            }
        }
}
