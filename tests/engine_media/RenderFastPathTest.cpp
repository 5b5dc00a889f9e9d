// Sprites that are neither rotated nor skewed go down as rectangle copies.
// On SDL's software renderer they must land on exactly the pixels whose
// centres they cover, showing the texel under each centre; on a GL renderer
// they must draw exactly what the two triangles drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "RenderTestQuads.h"
#include "engine/core/Ref.h"
#include "engine/render/backend/RowBlend.h"

using namespace engine;
using quads::Sprite;

namespace {

// The unequal sides show up a mix-up of the axes. At scale 3, the largest used here, the sprite is
// 48 x 24 pixels and starts at most 7.9 across and 5.54 down, so it stays inside the 96 x 72
// frame.
constexpr int kTexW = 16, kTexH = 8;

// The column sets red in steps of 13 and the row sets green in steps of 25, so a colour names one
// texel. The last texel, (15, 7), gives (215, 205, 125): no channel wraps in its uint8_t, which
// could make two texels look alike.
Color4B texel(int x, int y)
{
    return Color4B(uint8_t(20 + x * 13), uint8_t(30 + y * 25), uint8_t(200 - x * 5), 255);
}

struct Case {
    float offset, scale;
    bool flipX, flipY;
    Color4B tint;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    const float offsets[] = {0.f, 0.25f, 0.5f, 0.75f, 0.9f};
    const float scales[] = {1.f, 2.f, 3.f, 1.109f, 0.73f, 2.6f};
    const Color4B tints[] = {Color4B(255, 255, 255, 255), Color4B(200, 150, 100, 255)};
    // 5 offsets x 6 scales x 2 tints make 60 cases. The running number spreads the flips over them
    // without multiplying the count: n = 1 flips x, n = 2 flips y, n = 10 flips both.
    int n = 0;
    for (float o : offsets)
        for (float s : scales)
            for (const Color4B& t : tints) {
                all.push_back({o, s, n % 3 == 1, n % 4 == 2, t});
                ++n;
            }
    return all;
}

std::string describe(const Case& c)
{
    return "offset " + std::to_string(c.offset) + " scale " + std::to_string(c.scale) +
           (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : "") + (c.tint.r != 255 ? " tinted" : "");
}

Sprite spriteFor(const Case& c, Texture2D* tex)
{
    Sprite s;
    s.texture = tex;
    s.x = 7.f + c.offset;
    // y takes 0.6 of the offset so that the axes fall on different fractions of a pixel: offset
    // 0.75 puts the corner at (7.75, 5.45).
    s.y = 5.f + c.offset * 0.6f;
    s.w = kTexW * c.scale;
    s.h = kTexH * c.scale * (c.scale == 1.109f ? 1.3f : 1.f); // one case scales the axes apart
    s.source = Rect(0, 0, kTexW, kTexH);
    s.flipX = c.flipX;
    s.flipY = c.flipY;
    s.color = c.tint;
    return s;
}

// Two pixels showing texels next to each other (tinted alike; GL rounds the tint).
bool texelNeighbours(const uint8_t* a, const uint8_t* b, const Color4B& tint)
{
    // Under the darker tint a column step is still about 10 in red and a row step about 14 in
    // green, so a tolerance of 1 cannot confuse two texels.
    auto find = [&](const uint8_t* p, int& fx, int& fy) {
        for (int y = 0; y < kTexH; ++y)
            for (int x = 0; x < kTexW; ++x) {
                const Color4B t = texel(x, y);
                if (std::abs(p[0] - t.r * tint.r / 255) <= 1 && std::abs(p[1] - t.g * tint.g / 255) <= 1 &&
                    std::abs(p[2] - t.b * tint.b / 255) <= 1) {
                    fx = x;
                    fy = y;
                    return true;
                }
            }
        return false;
    };
    // These stay unset when a search fails; && stops there, so they are read only after both
    // succeed. The same texel and diagonal ones pass as well.
    int ax, ay, bx, by;
    return find(a, ax, ay) && find(b, bx, by) && std::abs(ax - bx) <= 1 && std::abs(ay - by) <= 1;
}

bool integral(float v)
{
    return std::fabs(v - std::round(v)) < 1e-6f;
}

} // namespace

TEST(RenderFastPath, SoftwareCopiesCoverThePixelCentresAndShowTheTexelUnderEach)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, texel, true);
    quads::Frame frame;
    frame.width = 96;
    frame.height = 72;
    for (const Case& c : cases()) {
        SCOPED_TRACE(describe(c));
        // A new backend per case starts the counters afresh, so one copy and no triangle quads
        // show that this very sprite took the rectangle path.
        SoftwareRenderBackend backend(frame.width, frame.height);
        const Sprite s = spriteFor(c, tex);
        quads::draw(backend, frame, {s});
        ASSERT_EQ(backend.stats().copies, 1u);
        ASSERT_EQ(backend.stats().triangleQuads, 0u);
        // Whole-number scales sample every texel exactly; others may round a sample to a neighbour.
        const bool exact = integral(s.w / kTexW) && integral(s.h / kTexH);
        // Ends both loops after five bad pixels, so that one broken case does not flood the log.
        int wrong = 0;
        for (int py = 0; py < frame.height && wrong < 5; ++py)
            for (int px = 0; px < frame.width && wrong < 5; ++px) {
                const float cx = px + 0.5f, cy = py + 0.5f;
                const Color4B got = backend.getPixel(px, py);
                // Half-open: a centre on the left or top edge is in, one on the right or bottom
                // edge is out. With x = 7.5 and a width of 16, pixel 7 is covered and pixel 23,
                // centred on 23.5, is not, which leaves 16 columns.
                const bool inside = cx >= s.x && cx < s.x + s.w && cy >= s.y && cy < s.y + s.h;
                if (!inside) {
                    if (!(got == frame.clear)) ++wrong;
                    EXPECT_EQ(got, frame.clear) << "outside at " << px << "," << py;
                    continue;
                }
                // Maps the centre back to a texel counted from the sprite's screen corner. With x
                // = 7 and a width of 32, pixel 10 gives 3.5 / 32 * 16 = 1.75, texel 1. The min
                // keeps a quotient that rounds up to 1 inside the texture.
                int tx = std::min(kTexW - 1, int(std::floor((cx - s.x) / s.w * kTexW)));
                int ty = std::min(kTexH - 1, int(std::floor((cy - s.y) / s.h * kTexH)));
                bool found = false;
                const int reach = exact ? 0 : 1;
                for (int dy = -reach; dy <= reach && !found; ++dy)
                    for (int dx = -reach; dx <= reach && !found; ++dx) {
                        const int x = tx + dx, y = ty + dy;
                        if (x < 0 || y < 0 || x >= kTexW || y >= kTexH) continue;
                        // The search walks in screen order and mirrors only here, after the range
                        // check: with flipX, step 0 reads column 15.
                        const Color4B t = texel(c.flipX ? kTexW - 1 - x : x, c.flipY ? kTexH - 1 - y : y);
                        const Color4B want(uint8_t(t.r * c.tint.r / 255), uint8_t(t.g * c.tint.g / 255),
                                           uint8_t(t.b * c.tint.b / 255), 255);
                        found = got == want;
                    }
                if (!found) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << px << "," << py << " shows no texel near " << tx << ","
                                  << ty;
                }
            }
    }
    // Gives back the reference quads::texture retained, once the backends of the loop are gone.
    tex->release();
    AutoreleasePool::shared().drain();
}

// SDL's offscreen video driver gives a GL renderer through EGL where Mesa is installed; without
// one there is nothing to compare against.
TEST(RenderFastPath, GlCopiesDrawWhatTheTrianglesDrew)
{
    quads::OffscreenGl offscreen(96, 72);
    SDL_Renderer* gl = offscreen.renderer();
    if (!gl) GTEST_SKIP() << offscreen.why();
    quads::Frame frame;
    frame.width = 96;
    frame.height = 72;
    // Corners are divided by 1.109 into design units and multiplied back by the frame's transform,
    // so the two paths are compared on coordinates that carry rounding.
    frame.scale = 1.109f;
    SDL_Texture* target =
        SDL_CreateTexture(gl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, frame.width, frame.height);
    ASSERT_NE(target, nullptr);
    Texture2D* nearest = quads::texture(kTexW, kTexH, texel, true);
    Texture2D* linear = quads::texture(
        kTexW, kTexH,
        [](int x, int y) { return Color4B(texel(x, y).r, texel(x, y).g, 90, uint8_t(60 + x * 12)); }, false);
    auto picture = [&](SdlRenderBackend& backend, const Sprite& s) {
        // SDL reads pixels from the current target, so it is bound before the draw and still bound
        // for the read. RGBA32 means bytes in r, g, b, a order, which texelNeighbours relies on.
        SDL_SetRenderTarget(gl, target);
        quads::draw(backend, frame, {s});
        std::vector<uint8_t> px(size_t(frame.width) * frame.height * 4);
        EXPECT_EQ(SDL_RenderReadPixels(gl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), frame.width * 4), 0);
        return px;
    };
    {
        // The enclosing block destroys both backends before the textures, the target and the
        // renderer they share.
        SdlRenderBackend fast(gl), triangles(gl);
        fast.setPresent(false);
        triangles.setPresent(false);
        triangles.setFastCopies(false);
        int n = 0;
        for (const Case& c : cases()) {
            for (Texture2D* tex : {nearest, linear}) {
                Sprite s = spriteFor(c, tex);
                // n counts draws, and the two textures alternate, so additive blending reaches the
                // nearest one at draw 5 and the linear one at draw 10.
                s.blend = ++n % 5 == 0 ? BlendMode::Additive : BlendMode::Alpha;
                SCOPED_TRACE(describe(c) + (tex == linear ? " linear, translucent" : " nearest"));
                // Both backends paint the same target, so by the time one draws again the other
                // has painted over its last picture.
                fast.invalidate();
                triangles.invalidate();
                const std::vector<uint8_t> a = picture(fast, s);
                const std::vector<uint8_t> b = picture(triangles, s);
                if (tex == linear) {
                    EXPECT_TRUE(a == b);
                    continue;
                }
                // Nearest sampling exactly on a texel edge may fall either way, as the last bit
                // of the interpolation does: such pixels show the neighbouring texel, along one line.
                int ties = 0;
                bool neighbours = true;
                for (size_t i = 0; i < a.size(); i += 4) {
                    if (std::equal(a.begin() + long(i), a.begin() + long(i) + 4, b.begin() + long(i)))
                        continue;
                    ++ties;
                    // Once false it stays false; ties merely feeds the message.
                    neighbours = neighbours && texelNeighbours(&a[i], &b[i], c.tint);
                }
                EXPECT_TRUE(neighbours) << ties << " pixels differ";
            }
        }
        // Without these counts, a fast path that fell back to triangles would pass by comparing
        // triangles with triangles.
        EXPECT_GT(fast.stats().copies, 0u);
        EXPECT_EQ(fast.stats().triangleQuads, 0u);
        EXPECT_EQ(triangles.stats().copies, 0u);
    }
    nearest->release();
    linear->release();
    AutoreleasePool::shared().drain();
    SDL_DestroyTexture(target);
}

// Opaque stretched copies are copied row by row onto a target laid out as they are (the window's,
// without alpha); SDL copies them onto others. Both must show the same colours, mirrored, clipped
// and half off the frame alike.
TEST(RenderFastPath, OpaqueStretchedCopiesLandAlikeOnEitherTarget)
{
    Texture2D* tex = quads::texture(kTexW, kTexH, texel, true);
    quads::Frame frame;
    frame.scale = 1.109f;
    frame.width = 120;
    frame.height = 90;
    std::vector<Sprite> sprites;
    for (int i = 0; i < 6; ++i) {
        Sprite s;
        s.texture = tex;
        s.source = Rect(0, 0, kTexW, kTexH);
        s.x = -20.f + 27.3f * i;
        s.y = -10.f + 17.6f * i;
        s.w = 30.f + 9.f * i;
        s.h = 20.f + 5.f * i;
        s.flipX = i % 2 == 1;
        s.flipY = i % 3 == 2;
        if (i == 3) {
            s.clipped = true;
            s.clip = Rect(s.x + 4, s.y + 3, s.w / 2, s.h / 2);
        }
        sprites.push_back(s);
    }
    SoftwareRenderBackend window(frame.width, frame.height, SDL_PIXELFORMAT_RGB888),
        other(frame.width, frame.height, SDL_PIXELFORMAT_RGBA32);
    for (SoftwareRenderBackend* b : {&window, &other}) {
        b->setPartialRedraw(true);
        // The second frame knows the copies are opaque.
        quads::draw(*b, frame, sprites);
        sprites[0].x += 1.f;
        quads::draw(*b, frame, sprites);
        sprites[0].x -= 1.f;
        quads::draw(*b, frame, sprites);
        EXPECT_GE(b->stats().stretched, 6u);
    }
    int differ = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Color4B a = window.getPixel(x, y), b = other.getPixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differ;
        }
    EXPECT_EQ(differ, 0);
    tex->release();
    AutoreleasePool::shared().drain();
}

// Blended stretched copies are blended onto the window's target (no alpha) four pixels at a time:
// the colours SDL's own blit gives there, for every alpha, over every kind of pixel.
TEST(RenderFastPath, BlendedRowsGiveTheColoursSdlsBlitGives)
{
    constexpr int kW = 256, kH = 64;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Alpha x (every value, runs of clear and opaque pixels on some rows), colours at random.
            uint32_t a = uint32_t(x);
            if (y % 4 == 1) a = x < 128 ? 0 : a;
            if (y % 4 == 2) a = x >= 128 ? 255 : a;
            const uint32_t s = a << 24 | (next() >> 8 & 0xFFFFFFu), d = next();
            static_cast<uint32_t*>(source->pixels)[y * source->pitch / 4 + x] = s;
            static_cast<uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] = d;
            static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] = d;
        }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(source, nullptr, sdl, nullptr), 0);
    for (int y = 0; y < kH; ++y) {
        // Rows of every length up to a few pixels past a multiple of four, from every offset.
        const int from = y % 5, count = kW - from - y % 7;
        blendRowOver(static_cast<uint32_t*>(ours->pixels) + y * ours->pitch / 4 + from,
                     static_cast<const uint32_t*>(source->pixels) + y * source->pitch / 4 + from, count);
        // What lies outside the row stays as it was.
        for (int x = 0; x < from; ++x)
            static_cast<uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] =
                static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
        for (int x = from + count; x < kW; ++x)
            static_cast<uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] =
                static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
    }
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t a = static_cast<uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x];
            const uint32_t b = static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
            if ((a & 0xFFFFFFu) != (b & 0xFFFFFFu)) ++differ;
        }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(source);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(ours);
}
