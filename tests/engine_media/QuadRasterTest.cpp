// Turned and skewed quads on SDL's software renderer go through our own
// rasteriser. It must draw what a GL renderer's two triangles draw (the pixels
// whose centres lie inside, the texture filtered as it asks, blended as SDL
// blends), the same onto either channel order, and never touch memory outside
// the target or the texture, whatever the corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "RenderTestQuads.h"
#include "engine/core/Ref.h"
#include "engine/render/backend/QuadRaster.h"

using namespace engine;
using quads::Sprite;

namespace {

// The texture is twice as wide as it is high, so mixed-up axes cannot pass unseen. The frame is
// small enough that the largest turned sprite, 73.6 pixels long, is cut by its 72 rows at 90
// degrees, which brings the target's edge into the comparison.
constexpr int kTexW = 16, kTexH = 8, kFrameW = 96, kFrameH = 72;

// Red tells the column (20 to 215 in steps of 13) and green the row (30 to 205 in steps of 25),
// with no channel wrapping. Sampling a neighbouring texel therefore differs by far more than the
// tolerance of 3, even when a tint alpha of 140 shrinks the step of 13 to about 7.
Color4B texel(int x, int y)
{
    return Color4B(uint8_t(20 + x * 13), uint8_t(30 + y * 25), uint8_t(200 - x * 5), 255);
}

// Alpha rises from 60 to 240 across the columns, except for column 3, which is clear. That gives
// the linear filter a sharp step between clear and visible texels on both sides of it.
Color4B translucentTexel(int x, int y)
{
    return Color4B(texel(x, y).r, texel(x, y).g, 90, uint8_t(x == 3 ? 0 : 60 + x * 12));
}

// One picture to draw both ways. The offset moves the sprite's centre off the middle of the frame,
// in pixels; the scale is doubled once more by spriteFor().
struct Case {
    float degrees, offset, scale;
    Color4B tint;
    BlendMode blend;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    const float angles[] = {17.f, 45.f, 90.f, 133.f, 200.f, 301.5f};
    const float offsets[] = {0.f, 0.37f, 0.5f};
    const float scales[] = {1.f, 2.3f, 0.8f};
    // Counts through the 54 combinations. As the innermost loop has three scales, a tint goes with
    // a scale: 1 is untinted, 2.3 has alpha 140 and 0.8 the coloured tint. Each fourth case is
    // additive. Adding or removing a scale deals the tints out differently.
    int n = 0;
    for (float a : angles)
        for (float o : offsets)
            for (float s : scales) {
                const Color4B tint = n % 3 == 0   ? Color4B(255, 255, 255, 255)
                                     : n % 3 == 1 ? Color4B(255, 255, 255, 140)
                                                  : Color4B(200, 150, 100, 220);
                all.push_back({a, o, s, tint, n % 4 == 3 ? BlendMode::Additive : BlendMode::Alpha});
                ++n;
            }
    return all;
}

std::string describe(const Case& c)
{
    return std::to_string(c.degrees) + " degrees, offset " + std::to_string(c.offset) + ", scale " +
           std::to_string(c.scale) + ", tint alpha " + std::to_string(c.tint.a) +
           (c.blend == BlendMode::Additive ? ", additive" : "");
}

// Places the sprite by its centre, so that turning keeps it in the middle of the frame. At scale 1
// and offset 0.5 it is 32 x 16 pixels about (48.5, 36.35); the factor 0.7 keeps x and y from
// having the same fraction of a pixel.
Sprite spriteFor(const Case& c, Texture2D* tex)
{
    Sprite s;
    s.texture = tex;
    s.w = kTexW * c.scale * 2.f;
    s.h = kTexH * c.scale * 2.f;
    s.x = 48.f + c.offset - s.w / 2;
    s.y = 36.f + c.offset * 0.7f - s.h / 2;
    s.source = Rect(0, 0, kTexW, kTexH);
    s.color = c.tint;
    s.blend = c.blend;
    s.degrees = c.degrees;
    return s;
}

// A pixel centre in the sprite's own frame: x along its width, y along its height, from its centre.
SDL_FPoint local(const Sprite& s, int px, int py)
{
    // The angle is negated to undo the sprite's turn. For a sprite turned by 90 degrees, a point
    // 10 pixels below the centre comes out as (10, 0): 10 along its width.
    const float a = -s.degrees * 3.14159265f / 180.f;
    const float dx = px + 0.5f - (s.x + s.w / 2), dy = py + 0.5f - (s.y + s.h / 2);
    return SDL_FPoint{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

// Distance of a pixel centre from the sprite's outline: where the two rasterisers may round a
// pixel either way.
float edgeDistance(const Sprite& s, int px, int py)
{
    // By symmetry the absolute values fold the four sides into two, and the nearer one counts. The
    // sides are taken as endless lines, so a pixel beyond a corner but in line with a side also
    // gives a small distance.
    const SDL_FPoint l = local(s, px, py);
    return std::min(std::fabs(std::fabs(l.x) - s.w / 2), std::fabs(std::fabs(l.y) - s.h / 2));
}

// Whether a pixel centre lies on a line between two texels, where nearest sampling may take
// either, as the last bits of each rasteriser's arithmetic fall.
bool onTexelEdge(const Sprite& s, int px, int py)
{
    const SDL_FPoint l = local(s, px, py);
    // Moves the origin from the centre to the top-left corner and scales to texels; whole numbers
    // are the borders. In a sprite 32 pixels wide, a point 2 pixels from the left side is at 2 /
    // 32 * 16 = 1, between texels 0 and 1.
    const float tx = (l.x + s.w / 2) / s.w * kTexW, ty = (l.y + s.h / 2) / s.h * kTexH;
    return std::fabs(tx - std::round(tx)) < 0.01f || std::fabs(ty - std::round(ty)) < 0.01f;
}

// Copies row by row without the padding that the pitch may add, so that two results can be
// compared as plain vectors. It holds for surfaces of four bytes a pixel only.
std::vector<uint8_t> surfaceBytes(SDL_Surface* s)
{
    std::vector<uint8_t> out(size_t(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[size_t(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    return out;
}

} // namespace

TEST(QuadRaster, TurnedQuadsDrawWhatGlTrianglesDraw)
{
    // Declared before everything that uses its renderer, so it is destroyed last, when the test
    // returns.
    quads::OffscreenGl offscreen(kFrameW, kFrameH);
    SDL_Renderer* gl = offscreen.renderer();
    if (!gl) GTEST_SKIP() << offscreen.why();
    quads::Frame frame;
    frame.width = kFrameW;
    frame.height = kFrameH;
    frame.clear = Color4B(40, 90, 140, 255);
    SDL_Texture* target =
        SDL_CreateTexture(gl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, frame.width, frame.height);
    ASSERT_NE(target, nullptr);
    Texture2D* nearest = quads::texture(kTexW, kTexH, texel, true);
    Texture2D* linear = quads::texture(kTexW, kTexH, translucentTexel, false);
    {
        // Lives in a block of its own, so that it is gone before the textures it has drawn are
        // released and the target is destroyed.
        SdlRenderBackend triangles(gl);
        triangles.setPresent(false);
        for (const Case& c : cases()) {
            for (Texture2D* tex : {nearest, linear}) {
                const Sprite s = spriteFor(c, tex);
                SCOPED_TRACE(describe(c) + (tex == linear ? ", linear, translucent" : ", nearest"));
                // A new backend for each picture starts its counters at zero, so the checks below
                // speak of this one sprite.
                SoftwareRenderBackend ours(frame.width, frame.height);
                quads::draw(ours, frame, {s});
                // Without these two checks the test could pass while SDL's own triangles were
                // being compared with GL's.
                ASSERT_EQ(ours.stats().rastered, 1u);
                ASSERT_EQ(ours.stats().triangleQuads, 0u);
                SDL_SetRenderTarget(gl, target);
                // The target was set directly through SDL, so what the backend remembers of its
                // last frame no longer counts. This makes it draw the frame whole.
                triangles.invalidate();
                quads::draw(triangles, frame, {s});
                std::vector<uint8_t> want(size_t(frame.width) * frame.height * 4);
                // Reads the current target as R, G, B, A bytes, the order our surface has too, so
                // the two vectors can be compared index by index.
                ASSERT_EQ(
                    SDL_RenderReadPixels(gl, nullptr, SDL_PIXELFORMAT_RGBA32, want.data(), frame.width * 4),
                    0);
                const std::vector<uint8_t> got = surfaceBytes(ours.getSurface());
                // Two kinds of difference are kept apart: the number of pixels that show another
                // texel, and the largest difference left over from rounding.
                int far = 0, worst = 0;
                for (int py = 0; py < frame.height; ++py)
                    for (int px = 0; px < frame.width; ++px) {
                        const size_t i = (size_t(py) * frame.width + px) * 4;
                        int diff = 0;
                        // The three colours are compared and alpha is left out.
                        for (int k = 0; k < 3; ++k)
                            diff = std::max(diff, std::abs(int(got[i + k]) - int(want[i + k])));
                        if (diff == 0) continue;
                        // On the outline either may take the pixel; nearest sampling exactly on a texel
                        // edge may show the neighbour: both only near those lines.
                        if (edgeDistance(s, px, py) < 0.02f) continue;
                        // Tint and blend round alike to a unit or two; another texel differs by more.
                        if (tex == nearest && onTexelEdge(s, px, py)) continue;
                        // With nearest sampling anything above 3 means another texel was taken, so
                        // it is counted and never reaches the largest difference. With linear
                        // sampling a difference of any size goes there, which makes the limit of 3
                        // below a check on the filter.
                        if (tex == nearest && diff > 3)
                            ++far;
                        else
                            worst = std::max(worst, diff);
                    }
                EXPECT_EQ(far, 0) << far << " pixels show another texel";
                // Bilinear weights, tints and blends are rounded to 8 bits by both.
                EXPECT_LE(worst, 3);
            }
        }
    }
    nearest->release();
    linear->release();
    AutoreleasePool::shared().drain();
    // Has to come before the renderer goes at the end of the test, as destroying an SDL renderer
    // also frees its textures.
    SDL_DestroyTexture(target);
}

TEST(QuadRaster, EitherChannelOrderGivesTheSameColours)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, translucentTexel, false);
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* xrgb = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(canRasterOnto(rgba));
    ASSERT_TRUE(canRasterOnto(xrgb));
    for (RasterBlend blend : {RasterBlend::Alpha, RasterBlend::Additive}) {
        // Both surfaces start from the same opaque colour, so any difference after blending comes
        // from the drawing.
        SDL_FillRect(rgba, nullptr, SDL_MapRGBA(rgba->format, 30, 140, 220, 255));
        SDL_FillRect(xrgb, nullptr, SDL_MapRGB(xrgb->format, 30, 140, 220));
        RasterQuad q;
        // Corners run bottom left, bottom right, top right, top left, with y down and v = 1 at the
        // bottom. Opposite sides are equal, as a quad for the rasteriser must have: both upright
        // ones are (10, 40.5).
        const SDL_FPoint corners[4] = {{20.3f, 60.f}, {80.f, 50.5f}, {70.f, 10.f}, {10.3f, 19.5f}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            q.position[k] = corners[k];
            q.texCoord[k] = uv[k];
        }
        q.tint = SDL_Color{230, 200, 255, 200};
        q.blend = blend;
        const SDL_Rect all{0, 0, kFrameW, kFrameH};
        const long a = rasterQuad(rgba, all, tex->getSurface(), q);
        const long b = rasterQuad(xrgb, all, tex->getSurface(), q);
        // The quad covers about 2500 pixels; the lower limit leaves room for those that fall on
        // the clear column.
        EXPECT_GT(a, 1000);
        EXPECT_EQ(a, b);
        int differ = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) {
                Uint8 r1, g1, b1, a1, r2, g2, b2;
                uint32_t p1, p2;
                std::memcpy(&p1, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
                std::memcpy(&p2, static_cast<uint8_t*>(xrgb->pixels) + y * xrgb->pitch + x * 4, 4);
                // The bytes lie in a different order in the two surfaces, so each pixel is decoded
                // by its own format before comparing. The fourth byte of the RGB888 surface means
                // nothing and is not looked at.
                SDL_GetRGBA(p1, rgba->format, &r1, &g1, &b1, &a1);
                SDL_GetRGB(p2, xrgb->format, &r2, &g2, &b2);
                if (r1 != r2 || g1 != g2 || b1 != b2) ++differ;
            }
        EXPECT_EQ(differ, 0);
    }
    // Sixteen-bit targets are left to SDL.
    SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(canRasterOnto(rgb565));
    SDL_FreeSurface(rgb565);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(xrgb);
    tex->release();
    AutoreleasePool::shared().drain();
}

// Our translucent alpha blend, checked against the formula: 50 % white over black gives 128, and
// the target's alpha becomes sa + da * (1 - sa).
TEST(QuadRaster, BlendsAsSdlBlends)
{
    Texture2D* white = quads::texture(
        4, 4, [](int, int) { return Color4B(255, 255, 255, 255); }, true);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    // What lies under the quad, its tint over a white texel, and the exact bytes expected at its
    // centre. In the additive row white at alpha 128 adds 128 to each colour: 200 stops at 255, 20
    // becomes 148, 30 becomes 158, and the target's alpha stays 77. Over a fully clear target the
    // alpha blend leaves 128 in all four channels.
    struct Want {
        RasterBlend blend;
        Color4B under, tint, result;
    } table[] = {
        {RasterBlend::Alpha, Color4B(0, 0, 0, 255), Color4B(255, 255, 255, 128), Color4B(128, 128, 128, 255)},
        {RasterBlend::Alpha, Color4B(0, 0, 0, 0), Color4B(255, 255, 255, 128), Color4B(128, 128, 128, 128)},
        {RasterBlend::Alpha, Color4B(10, 20, 30, 255), Color4B(100, 150, 200, 255),
         Color4B(100, 150, 200, 255)},
        {RasterBlend::Additive, Color4B(200, 20, 30, 77), Color4B(255, 255, 255, 128),
         Color4B(255, 148, 158, 77)},
    };
    for (const Want& w : table) {
        SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, w.under.r, w.under.g, w.under.b, w.under.a));
        RasterQuad q;
        // Turned by 45 degrees about (8, 8).
        const SDL_FPoint corners[4] = {{8, 15}, {15, 8}, {8, 1}, {1, 8}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            q.position[k] = corners[k];
            q.texCoord[k] = uv[k];
        }
        q.tint = SDL_Color{w.tint.r, w.tint.g, w.tint.b, w.tint.a};
        q.blend = w.blend;
        q.linear = false;
        rasterQuad(dst, SDL_Rect{0, 0, 16, 16}, white->getSurface(), q);
        // Pixel (8, 8) has its centre at (8.5, 8.5), well within the diamond, whose edge is where
        // the distances from 8 along x and y add up to 7. For the pixel at the top-left corner
        // they add up to 15, so it must keep its old value.
        const uint8_t* centre = static_cast<uint8_t*>(dst->pixels) + 8 * dst->pitch + 8 * 4;
        EXPECT_EQ(Color4B(centre[0], centre[1], centre[2], centre[3]), w.result);
        const uint8_t* corner = static_cast<uint8_t*>(dst->pixels);
        EXPECT_EQ(Color4B(corner[0], corner[1], corner[2], corner[3]), w.under) << "outside the quad";
    }
    SDL_FreeSurface(dst);
    white->release();
    AutoreleasePool::shared().drain();
}

// Corners no caller should send, and clips beyond the target: nothing outside is touched (the
// sanitizer builds check the memory), and degenerate quads draw nothing.
TEST(QuadRaster, StrayCornersAndClipsStayInside)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, texel, false);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 32, 24, 32, SDL_PIXELFORMAT_RGBA32);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One odd input: corners, texture coordinates and clip, and whether any pixel at all should be
    // reported as drawn. Most rows strain one of the three and leave the others ordinary, so a
    // failure points to its cause.
    struct Stray {
        const char* what;
        SDL_FPoint p[4];
        SDL_FPoint uv[4];
        SDL_Rect clip;
        bool drawsSomething;
    } table[] = {
        {"a line",
         {{0, 0}, {30, 20}, {30, 20}, {0, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {0, 0, 32, 24},
         false},
        {"a NaN corner",
         {{nan, 0}, {30, 2}, {28, 20}, {0, 18}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {0, 0, 32, 24},
         false},
        {"an infinite corner",
         {{0, 0}, {inf, 2}, {28, 20}, {0, 18}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {0, 0, 32, 24},
         false},
        {"far larger than the target",
         {{-5e6f, 4e6f}, {5e6f, 3e6f}, {4e6f, -5e6f}, {-6e6f, -4e6f}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {0, 0, 32, 24},
         true},
        {"texture coordinates far outside",
         {{2, 20}, {30, 22}, {28, 2}, {0, 0}},
         {{-50, 80}, {90, 70}, {100, -60}, {-40, -50}},
         {0, 0, 32, 24},
         true},
        {"a clip beyond the target",
         {{2, 20}, {30, 22}, {28, 2}, {0, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {-100, -100, 1000, 1000},
         true},
        {"a clip outside the target",
         {{2, 20}, {30, 22}, {28, 2}, {0, 0}},
         {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         {40, 0, 10, 10},
         false},
    };
    for (const Stray& s : table) {
        SCOPED_TRACE(s.what);
        // Linear filtering also reads the neighbours of a texel, so it can step over the texture's
        // edge where nearest sampling would not.
        for (bool linear : {false, true}) {
            RasterQuad q;
            for (int k = 0; k < 4; ++k) {
                q.position[k] = s.p[k];
                q.texCoord[k] = s.uv[k];
            }
            q.linear = linear;
            SDL_FillRect(dst, nullptr, 0);
            // The clip is passed on as it stands in the table, even where it is larger than the
            // surface or misses it: cutting it to the target is the rasteriser's part.
            const long drawn = rasterQuad(dst, s.clip, tex->getSurface(), q);
            // Only whether something was drawn is asked, not which pixels: floats near 5 million
            // lie half a pixel apart, so the huge quad's exact coverage has no meaning.
            EXPECT_EQ(drawn > 0, s.drawsSomething) << drawn;
        }
    }
    SDL_FreeSurface(dst);
    tex->release();
    AutoreleasePool::shared().drain();
}

// Only what the rasteriser can draw goes to it: a quad whose corners differ in colour, or that is
// not a parallelogram, stays with SDL's triangles; an untextured one too.
TEST(QuadRaster, OtherQuadsStayTriangles)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, texel, false);
    SDL_Vertex c[4];
    // A parallelogram, since opposite corners add up to the same point: (10 + 30, 40 + 5) and (40
    // + 0, 30 + 15) are both (40, 45).
    const SDL_FPoint p[4] = {{10, 40}, {40, 30}, {30, 5}, {0, 15}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
        c[k] = SDL_Vertex{p[k], {255, 255, 255, 255}, uv[k]};
    EXPECT_TRUE(isParallelogram(c, kTexW, kTexH));
    // Each copy below spoils one condition alone: the same colour at the four corners, straight
    // positions, then straight texture coordinates.
    SDL_Vertex coloured[4] = {c[0], c[1], c[2], c[3]};
    coloured[2].color.g = 10;
    EXPECT_FALSE(isParallelogram(coloured, kTexW, kTexH));
    SDL_Vertex bent[4] = {c[0], c[1], c[2], c[3]};
    // Half a pixel at one corner is already too much, as the rasteriser would draw that corner in
    // the wrong place.
    bent[2].position.x += 0.5f;
    EXPECT_FALSE(isParallelogram(bent, kTexW, kTexH));
    SDL_Vertex stretchedTexture[4] = {c[0], c[1], c[2], c[3]};
    // The positions are still a parallelogram here; it is the part of the texture they show that
    // no longer is.
    stretchedTexture[2].tex_coord.x = 0.5f;
    EXPECT_FALSE(isParallelogram(stretchedTexture, kTexW, kTexH));

    quads::Frame frame;
    SoftwareRenderBackend backend(frame.width, frame.height);
    Sprite turned;
    turned.texture = tex;
    turned.x = 20;
    turned.y = 20;
    turned.w = 32;
    turned.h = 16;
    turned.source = Rect(0, 0, kTexW, kTexH);
    turned.degrees = 30;
    Sprite solid = turned;
    solid.texture = nullptr;
    quads::draw(backend, frame, {turned, solid});
    EXPECT_EQ(backend.stats().rastered, 1u);
    EXPECT_EQ(backend.stats().triangleQuads, 1u);
    // The sprites are the same as in the last frame, so the counts expected next also need this
    // switch to have the frame drawn again and not skipped as unchanged.
    backend.setRaster(false);
    quads::draw(backend, frame, {turned, solid});
    EXPECT_EQ(backend.stats().rastered, 1u);
    // The counters run on from frame to frame: one triangle quad from the first frame and two from
    // the second, when the textured sprite joined the solid one.
    EXPECT_EQ(backend.stats().triangleQuads, 3u);
    tex->release();
    AutoreleasePool::shared().drain();
}

// The block mask only skips what is clear: texels alone in a clear texture, on and beside block
// edges, are drawn exactly as without it, at any turn.
TEST(QuadRaster, SkippingClearBlocksDrawsTheSame)
{
    // The lit texels sit at the rims of 8 x 8 blocks. A linear sample between columns 7 and 8
    // mixes both, so texel (7, 8) also shows in pixels that lie over the next block; a mask that
    // ignored this would cut its glow off.
    auto sparse = [](int x, int y) {
        const bool on = (x == 7 && y == 8) || (x == 8 && y == 15) || (x == 23 && y == 0) ||
                        (x == 31 && y == 31) || (x == 16 && y == 23);
        return Color4B(uint8_t(x * 8), uint8_t(y * 8), 200, on ? 255 : 0);
    };
    Texture2D* tex = quads::texture(32, 32, sparse, false);
    std::vector<uint8_t> blocks;
    markVisibleBlocks(tex->getSurface(), blocks);
    // One entry for each block of 8 x 8 texels: 32 / 8 = 4 across and 4 down.
    ASSERT_EQ(blocks.size(), 16u);
    // At least one block must be clear, or the mask would have nothing to skip and the comparison
    // would prove nothing.
    EXPECT_LT(std::count(blocks.begin(), blocks.end(), 1), 16);
    SDL_Surface* with = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* without = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
    for (float degrees : {0.f, 13.f, 45.f, 90.f, 222.f}) {
        SCOPED_TRACE(degrees);
        // The quad is 80 pixels wide, 2.5 for each texel. Turned by 45 degrees it is about 113
        // across and is cut by the 96 pixel target.
        const float a = degrees * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a), half = 40.f;
        const float px[4] = {-half, half, half, -half}, py[4] = {half, half, -half, -half};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        RasterQuad q;
        for (int k = 0; k < 4; ++k) {
            q.position[k] = SDL_FPoint{48.3f + px[k] * c - py[k] * s, 47.6f + px[k] * s + py[k] * c};
            q.texCoord[k] = uv[k];
        }
        SDL_FillRect(with, nullptr, 0);
        SDL_FillRect(without, nullptr, 0);
        // Drawn first, while the quad has no block mask yet; the mask is set on the same quad just
        // after, so the two runs differ in nothing else.
        const long drawnWithout = rasterQuad(without, SDL_Rect{0, 0, 96, 96}, tex->getSurface(), q);
        q.visibleBlocks = blocks.data();
        const long drawnWith = rasterQuad(with, SDL_Rect{0, 0, 96, 96}, tex->getSurface(), q);
        EXPECT_GT(drawnWithout, 0);
        // The counts must agree as well as the pixels, so clear pixels must not be counted as
        // drawn when no mask skips them.
        EXPECT_EQ(drawnWith, drawnWithout);
        EXPECT_TRUE(surfaceBytes(with) == surfaceBytes(without));
    }
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
    tex->release();
    AutoreleasePool::shared().drain();
}

namespace {

// The corners of a kTexW x kTexH sprite `scale` times its size, turned about (cx, cy).
RasterQuad turned(float degrees, float scale, float cx, float cy, SDL_Color tint, RasterBlend blend,
                  bool linear)
{
    // With y down, a positive angle turns clockwise on the screen: the middle of the right side
    // moves downwards first.
    const float a = degrees * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a);
    const float hw = kTexW * scale / 2, hh = kTexH * scale / 2;
    // The same corner order as elsewhere in these tests, from the bottom left by way of the bottom
    // right. The texture coordinates below must keep step with it, or the picture is mirrored or
    // bent.
    const float px[4] = {-hw, hw, hw, -hw}, py[4] = {hh, hh, -hh, -hh};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    RasterQuad q;
    for (int k = 0; k < 4; ++k) {
        q.position[k] = SDL_FPoint{cx + px[k] * c - py[k] * s, cy + px[k] * s + py[k] * c};
        q.texCoord[k] = uv[k];
    }
    q.tint = tint;
    q.blend = blend;
    q.linear = linear;
    return q;
}

// A tint with the blend it is drawn by, used by the tests that compare two ways of drawing the
// same quad.
struct Look {
    SDL_Color tint;
    RasterBlend blend;
};

// The first tint changes nothing, the second only fades, the third also darkens the colour, and
// the last adds to what lies beneath.
const Look kLooks[] = {
    {{255, 255, 255, 255}, RasterBlend::Alpha},
    {{255, 255, 255, 127}, RasterBlend::Alpha},
    {{42, 26, 18, 153}, RasterBlend::Alpha},
    {{230, 200, 255, 200}, RasterBlend::Additive},
};

// Makes a surface with a different colour in each pixel: red steps by 2 a column, green by 3 a
// row, and nothing wraps at this frame size. Blending over it shows a pixel read from the wrong
// place or blended twice, which a plain background could hide. The caller frees the surface.
SDL_Surface* underlay(Uint32 format)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, format);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            // Filling a rectangle of one pixel lets SDL write it in the surface's own format, so
            // the same loop serves both channel orders.
            const SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(s, &px,
                         SDL_MapRGBA(s->format, uint8_t(x * 2), uint8_t(y * 3), 90, uint8_t(100 + x)));
        }
    return s;
}

} // namespace

// A span is drawn a pair of pixels at a time; drawn one pixel at a time (clipped to single columns)
// it must come out the same, onto either channel order, with and without the block mask.
TEST(QuadRaster, PairsOfPixelsDrawWhatSinglePixelsDraw)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, translucentTexel, false);
    std::vector<uint8_t> blocks;
    markVisibleBlocks(tex->getSurface(), blocks);
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888})
        for (const Look& look : kLooks)
            for (float degrees : {0.f, 17.f, 45.f, 133.f, 301.5f})
                for (float scale : {0.8f, 2.3f, 4.4f})
                    for (bool masked : {false, true}) {
                        SCOPED_TRACE(std::to_string(degrees) + " degrees, scale " + std::to_string(scale) +
                                     ", tint alpha " + std::to_string(look.tint.a) +
                                     (masked ? ", masked" : ""));
                        RasterQuad q = turned(degrees, scale, 48.3f, 35.6f, look.tint, look.blend, true);
                        q.visibleBlocks = masked ? blocks.data() : nullptr;
                        // Both surfaces are made anew for each combination, because blending
                        // depends on what is already there.
                        SDL_Surface* whole = underlay(format);
                        SDL_Surface* columns = underlay(format);
                        const long drawn =
                            rasterQuad(whole, SDL_Rect{0, 0, kFrameW, kFrameH}, tex->getSurface(), q);
                        long drawnByColumn = 0;
                        // A clip one pixel wide leaves no second pixel to pair with. The columns
                        // do not overlap, so each pixel is still blended just once.
                        for (int x = 0; x < kFrameW; ++x)
                            drawnByColumn +=
                                rasterQuad(columns, SDL_Rect{x, 0, 1, kFrameH}, tex->getSurface(), q);
                        EXPECT_GT(drawn, 0);
                        // The count from one call must equal the sum over the 96 columns: a pixel
                        // drawn twice or left out at a pair's border would show here even if its
                        // colour did not change.
                        EXPECT_EQ(drawn, drawnByColumn);
                        EXPECT_TRUE(surfaceBytes(whole) == surfaceBytes(columns));
                        SDL_FreeSurface(whole);
                        SDL_FreeSurface(columns);
                    }
    tex->release();
    AutoreleasePool::shared().drain();
}

// A texture of one texel value is drawn without sampling: the same pixels as sampled, whatever the
// filter, tint and blend; a clear one draws nothing.
TEST(QuadRaster, AUniformTextureDrawsWhatItsSamplesDraw)
{
    // Opaque, translucent and fully clear. The last one still has a colour, which must not leak
    // into the result.
    const Color4B values[] = {Color4B(255, 255, 255, 255), Color4B(200, 120, 40, 90), Color4B(10, 20, 30, 0)};
    for (const Color4B& value : values) {
        Texture2D* tex = quads::texture(
            kTexW, kTexH, [&](int, int) { return value; }, false);
        uint32_t texel = 0;
        // Besides answering, this stores the texel's value in the surface's own pixel format, the
        // form in which it is handed back to the rasteriser below.
        ASSERT_TRUE(isUniform(tex->getSurface(), texel));
        for (const Look& look : kLooks)
            for (bool linear : {false, true})
                for (float degrees : {0.f, 30.f, 200.f}) {
                    SCOPED_TRACE("alpha " + std::to_string(value.a) + ", tint alpha " +
                                 std::to_string(look.tint.a) + (linear ? ", linear, " : ", nearest, ") +
                                 std::to_string(degrees) + " degrees");
                    RasterQuad q = turned(degrees, 2.6f, 47.5f, 36.2f, look.tint, look.blend, linear);
                    const SDL_Rect all{0, 0, kFrameW, kFrameH};
                    SDL_Surface* sampled = underlay(SDL_PIXELFORMAT_RGB888);
                    SDL_Surface* solid = underlay(SDL_PIXELFORMAT_RGB888);
                    const long drawnSampled = rasterQuad(sampled, all, tex->getSurface(), q);
                    // Set only after the sampled run, so that the first call has to read the
                    // texture. The quad holds a pointer, so the variable must live until the
                    // second call is done.
                    q.uniformTexel = &texel;
                    EXPECT_EQ(rasterQuad(solid, all, tex->getSurface(), q), drawnSampled);
                    EXPECT_TRUE(surfaceBytes(solid) == surfaceBytes(sampled));
                    // A clear texture must report no pixels, and the check above holds the
                    // shortcut to the same count.
                    EXPECT_EQ(drawnSampled > 0, value.a > 0);
                    SDL_FreeSurface(sampled);
                    SDL_FreeSurface(solid);
                }
        tex->release();
    }
    // A single texel in the last corner differs, by one step of alpha. A search that stops early
    // or compares only colours would call this texture uniform.
    Texture2D* almost = quads::texture(
        kTexW, kTexH, [](int x, int y) { return Color4B(255, 255, 255, x == 15 && y == 7 ? 254 : 255); },
        false);
    uint32_t texel = 0;
    EXPECT_FALSE(isUniform(almost->getSurface(), texel));
    almost->release();
    AutoreleasePool::shared().drain();
}

// A turned sprite's bounds are narrowed to where its visible texels land: every pixel it draws lies
// inside them, at any turn, scale and offset, also where the sheet's neighbouring texels, visible,
// lie next to its edge (filtering reads them); texture coordinates beyond the texture are left alone.
TEST(QuadRaster, VisibleBoundsHoldEveryPixelDrawn)
{
    // Sheets of 32 x 32: the sprite is the top-left 16 x 8, visible only in a small middle; the rest
    // of the sheet is visible from `gap` texels beyond the sprite's edges.
    auto sheet = [](int gap) {
        // With a gap of 0 the texel at column 16 is visible and touches the sprite: a sample on
        // the sprite's right edge mixes columns 15 and 16, so pixels are drawn there although the
        // sprite's own rim is clear. With a gap of 2 the nearest visible column is 18, out of the
        // filter's reach.
        return quads::texture(
            32, 32,
            [gap](int x, int y) {
                const bool middle = x >= 6 && x <= 9 && y >= 3 && y <= 4;
                const bool neighbour = x >= 16 + gap || y >= 8 + gap;
                return Color4B(uint8_t(x * 8), uint8_t(y * 8), 200, middle || neighbour ? 200 : 0);
            },
            false);
    };
    SDL_Surface* before = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* after = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
    // Opaque and almost black, so that drawn texels, with their blue of 200, stand out against it.
    SDL_FillRect(before, nullptr, SDL_MapRGBA(before->format, 1, 2, 3, 255));
    // The sprite's share of the sheet: 16 / 32 = 0.5 across and 8 / 32 = 0.25 down.
    const SDL_FPoint spriteUv[4] = {{0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}, {0, 0}};
    for (int gap : {0, 2}) {
        Texture2D* tex = sheet(gap);
        SDL_Surface* pixels = tex->getSurface();
        std::vector<uint8_t> blocks;
        markVisibleBlocks(pixels, blocks);
        for (float degrees : {0.f, 13.f, 45.f, 90.f, 222.f})
            for (float scale : {1.f, 3.7f})
                for (float offset : {0.f, 0.37f, 0.5f}) {
                    SCOPED_TRACE("gap " + std::to_string(gap) + ", " + std::to_string(degrees) +
                                 " degrees, scale " + std::to_string(scale) + ", offset " +
                                 std::to_string(offset));
                    RasterQuad q = turned(degrees, scale, 48.f + offset, 36.f + offset, {255, 255, 255, 255},
                                          RasterBlend::Alpha, true);
                    for (int k = 0; k < 4; ++k)
                        q.texCoord[k] = spriteUv[k];
                    q.visibleBlocks = blocks.data();
                    SDL_Rect texels;
                    // The bounds are found in three steps, each fed by the one before: which
                    // texels the quad reads, which of those are visible row by row, and where on
                    // the target they land.
                    ASSERT_TRUE(sampledTexels(q, 32, 32, texels));
                    VisibleRows rows;
                    findVisibleRows(pixels, texels, rows);
                    SDL_Rect bounds;
                    ASSERT_TRUE(visibleBounds(q, 32, 32, rows, bounds));
                    // Puts the plain background back before each drawing. SDL blends when it
                    // copies a surface with alpha, but as the source's alpha is 255 this is an
                    // exact copy.
                    SDL_BlitSurface(before, nullptr, after, nullptr);
                    ASSERT_GT(rasterQuad(after, SDL_Rect{0, 0, kFrameW, kFrameH}, pixels, q), 0);
                    int outside = 0, drawnPixels = 0;
                    const std::vector<uint8_t> a = surfaceBytes(before), b = surfaceBytes(after);
                    for (int y = 0; y < kFrameH; ++y)
                        for (int x = 0; x < kFrameW; ++x) {
                            const size_t i = (size_t(y) * kFrameW + x) * 4;
                            // A pixel counts as drawn when its bytes changed. One so faint that it
                            // rounds away does not matter for the bounds.
                            if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
                            ++drawnPixels;
                            const SDL_Point p{x, y};
                            if (!SDL_PointInRect(&p, &bounds)) ++outside;
                        }
                    EXPECT_EQ(outside, 0) << "of " << drawnPixels << " pixels drawn";
                    // Out of the filter's reach the clear rest of the sprite is left out.
                    float xLo = 1e9f, xHi = -1e9f, yLo = 1e9f, yHi = -1e9f;
                    // The upright box around the turned quad, the bounds one would have without
                    // looking at the texels.
                    for (const SDL_FPoint& p : q.position) {
                        xLo = std::min(xLo, p.x), xHi = std::max(xHi, p.x);
                        yLo = std::min(yLo, p.y), yHi = std::max(yHi, p.y);
                    }
                    // Only asked where the neighbours are out of reach; with a gap of 0 the bounds
                    // rightly stretch to the sprite's edges. Unturned at scale 1 the box is 16 x
                    // 8, widened by 2 each way to 18 x 10, so the bounds must stay under 0.6 * 180
                    // = 108 pixels.
                    if (gap == 2) {
                        EXPECT_LT(bounds.w * bounds.h, 0.6f * (xHi - xLo + 2) * (yHi - yLo + 2));
                    }
                }
        tex->release();
    }
    Texture2D* tex = sheet(2);
    SDL_Surface* pixels = tex->getSurface();
    // Beyond the texture samples clamp to its edge: no narrowing.
    RasterQuad beyond = turned(30.f, 2.f, 48.f, 36.f, {255, 255, 255, 255}, RasterBlend::Alpha, true);
    // Moves the two right corners half a texture width past its edge. The call then answers false,
    // which tells the caller to keep the full bounds.
    beyond.texCoord[1].x = beyond.texCoord[2].x = 1.5f;
    SDL_Rect texels;
    EXPECT_FALSE(sampledTexels(beyond, 32, 32, texels));
    // Nothing visible: empty bounds.
    RasterQuad clearPart = turned(30.f, 2.f, 48.f, 36.f, {255, 255, 255, 255}, RasterBlend::Alpha, true);
    // A tenth of the sheet is 3.2 texels, so the filter reads no further than column 3, while the
    // visible middle starts at column 6.
    const SDL_FPoint corner[4] = {{0, 0.1f}, {0.1f, 0.1f}, {0.1f, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
        clearPart.texCoord[k] = corner[k];
    ASSERT_TRUE(sampledTexels(clearPart, 32, 32, texels));
    VisibleRows rows;
    findVisibleRows(pixels, texels, rows);
    // Starts as a real rectangle of one pixel, so that a call which left it untouched would fail
    // the check for emptiness.
    SDL_Rect bounds{1, 1, 1, 1};
    // True with an empty rectangle means there is nothing to draw, which is different from the
    // false above, where no bounds can be told.
    ASSERT_TRUE(visibleBounds(clearPart, 32, 32, rows, bounds));
    EXPECT_TRUE(bounds.w <= 0 || bounds.h <= 0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    tex->release();
    AutoreleasePool::shared().drain();
}
