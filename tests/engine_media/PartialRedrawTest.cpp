// A frame drawn over the last one where it changed must be, to the byte, the
// frame drawn whole; a frame that did not change is neither drawn nor presented.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "RenderTestQuads.h"
#include "engine/core/Ref.h"

using namespace engine;
using quads::Sprite;

namespace {

struct Textures {
    Texture2D* opaque;      ///< nearest
    Texture2D* translucent; ///< linear, alpha varies
    Texture2D* sheet;       ///< linear, frames taken from it
    Textures()
    {
        opaque = quads::texture(
            16, 8, [](int x, int y) { return Color4B(uint8_t(x * 15), uint8_t(y * 30), 90, 255); }, true);
        translucent = quads::texture(
            32, 32,
            [](int x, int y) { return Color4B(250, uint8_t(x * 8), uint8_t(y * 8), uint8_t((x + y) * 4)); },
            false);
        sheet = quads::texture(
            64, 64,
            [](int x, int y) {
                return Color4B(uint8_t(x * 4), uint8_t(255 - y * 4), uint8_t((x ^ y) * 4),
                               x % 16 < 3 ? 0 : 255);
            },
            false);
    }
    ~Textures()
    {
        for (Texture2D* t : {opaque, translucent, sheet})
            t->release();
        AutoreleasePool::shared().drain();
    }
};

// A scene of every kind of quad the backend tells apart: copies (scaled, mirrored, tinted,
// additive), fills, turned sprites drawn as triangles, and clipped ones.
std::vector<Sprite> scene(const Textures& t, unsigned seed, const quads::Frame& frame,
                          bool withBackground = true)
{
    std::mt19937 rng(seed);
    auto real = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Sprite> all;
    Sprite background;
    background.texture = t.opaque;
    background.x = -3.3f;
    background.y = -2.1f;
    background.w = float(frame.width) + 10;
    background.h = float(frame.height) + 6;
    background.source = Rect(0, 0, 16, 8);
    if (withBackground) all.push_back(background);
    for (int i = 0; i < 24; ++i) {
        Sprite s;
        const int kind = i % 6;
        s.texture = kind == 0 ? t.opaque : kind == 1 ? t.translucent : kind == 5 ? nullptr : t.sheet;
        const float tw = s.texture ? float(s.texture->getPixelsWide()) : 1, th = s.texture ? 64.f : 1;
        if (s.texture == t.sheet)
            s.source = Rect(float(16 * (i % 4)), float(16 * (i % 3)), 16, 16);
        else if (s.texture)
            s.source = Rect(0, 0, tw, th == 64.f ? float(s.texture->getPixelsHigh()) : th);
        s.x = real(-10, float(frame.width) - 10);
        s.y = real(-10, float(frame.height) - 10);
        s.w = real(4, 60);
        s.h = real(4, 50);
        s.flipX = i % 7 == 3;
        s.flipY = i % 5 == 4;
        if (i % 4 == 1)
            s.color = Color4B(uint8_t(real(0, 255)), uint8_t(real(0, 255)), 200, uint8_t(real(40, 255)));
        if (i % 8 == 6) s.blend = BlendMode::Additive;
        if (kind == 4) s.degrees = real(5, 355);
        if (i % 9 == 2) {
            s.clipped = true;
            s.clip = Rect(s.x + 3, s.y - 2, s.w * 0.6f, s.h);
        }
        all.push_back(s);
    }
    return all;
}

std::vector<uint8_t> pixels(const SoftwareRenderBackend& b)
{
    const SDL_Surface* s = b.getSurface();
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    // A target without alpha (the window's) holds nothing in its fourth byte.
    if (s->format->Amask == 0)
        for (size_t i = 3; i < out.size(); i += 4)
            out[i] = 0;
    return out;
}

} // namespace

TEST(PartialRedraw, GivesTheWholeFrameToTheByte)
{
    Textures t;
    quads::Frame frame;
    frame.scale = 1.109f; // the default window's design-to-pixel scale: nothing lands on whole pixels
    frame.width = 400;
    frame.height = 300;
    struct Change {
        const char* what;
        std::function<void(std::vector<Sprite>&)> apply;
        enum { Part, Whole, Either } drawn; ///< a small change is not drawn whole
    };
    const std::vector<Change> changes = {
        {"a copy moved", [](std::vector<Sprite>& s) { s[3].x += 2.4f; }, Change::Part},
        {"copies and fills moved by less than a pixel",
         [](std::vector<Sprite>& s) {
             for (size_t i = 1; i < s.size(); i += 3)
                 s[i].y += 0.3f;
         },
         Change::Either},
        {"a copy tinted", [](std::vector<Sprite>& s) { s[2].color = Color4B(90, 200, 255, 120); },
         Change::Part},
        {"a scaled copy grew", [](std::vector<Sprite>& s) { s[8].w *= 1.31f; }, Change::Part},
        {"a turned sprite turned on", [](std::vector<Sprite>& s) { s[5].degrees += 7; }, Change::Part},
        {"a sprite came between", [](std::vector<Sprite>& s) { s.insert(s.begin() + 6, s[14]); },
         Change::Part},
        {"a sprite went", [](std::vector<Sprite>& s) { s.erase(s.begin() + 9); }, Change::Part},
        {"two sprites swapped order", [](std::vector<Sprite>& s) { std::swap(s[4], s[10]); }, Change::Part},
        {"a clip moved",
         [](std::vector<Sprite>& s) { s[3].clipped = true, s[3].clip = Rect(s[3].x, s[3].y, 9, 9); },
         Change::Part},
        {"a fill became additive", [](std::vector<Sprite>& s) { s[6].blend = BlendMode::Additive; },
         Change::Part},
        {"the background moved", [](std::vector<Sprite>& s) { s[0].x += 1; }, Change::Whole},
        {"many sprites moved",
         [](std::vector<Sprite>& s) {
             for (size_t i = 1; i < s.size(); i += 2)
                 s[i].y += 5.5f;
         },
         Change::Either},
    };
    uint64_t partialScaled = 0;
    // Without room for stretched copies the copies are drawn by our rasteriser, or, without it,
    // as scaled blits, which clipping changes: the redrawn rectangles must then hold each whole.
    // On the window's target, without alpha, the opaque middles of blended copies hide what lies
    // under them too.
    struct Setup {
        size_t budget;
        bool raster;
        Uint32 format;
    };
    for (const Setup setup : {Setup{StretchCache::kDefaultBudget, true, SDL_PIXELFORMAT_RGBA32},
                              Setup{0, false, SDL_PIXELFORMAT_RGBA32}, Setup{0, true, SDL_PIXELFORMAT_RGBA32},
                              Setup{StretchCache::kDefaultBudget, true, SDL_PIXELFORMAT_RGB888}})
        for (unsigned seed : {1u, 2u, 3u}) {
            const size_t budget = setup.budget;
            for (const Change& c : changes) {
                SCOPED_TRACE(std::string(c.what) + ", scene " + std::to_string(seed) +
                             (budget ? "" : ", no stretched copies") +
                             (setup.raster ? "" : ", no rasteriser") +
                             (setup.format == SDL_PIXELFORMAT_RGB888 ? ", no alpha" : ""));
                // Without stretched copies a scaled background would make every redraw whole.
                const std::vector<Sprite> before = scene(t, seed, frame, budget > 0);
                std::vector<Sprite> after = before;
                c.apply(after);
                SoftwareRenderBackend over(frame.width, frame.height, setup.format),
                    whole(frame.width, frame.height, setup.format);
                over.setPartialRedraw(true);
                whole.setPartialRedraw(true);
                over.setStretchBudget(budget);
                whole.setStretchBudget(budget);
                over.setRaster(setup.raster);
                whole.setRaster(setup.raster);
                quads::draw(over, frame, before);
                quads::draw(over, frame, after);
                quads::draw(whole, frame, after);
                ASSERT_EQ(whole.stats().full, 1u);
                EXPECT_TRUE(pixels(over) == pixels(whole));
                EXPECT_EQ(over.stats().stretched > 0, budget > 0);
                // A small change is drawn in part (or not at all when it is out of sight), a big one whole.
                if (budget > 0 && c.drawn != Change::Either) {
                    EXPECT_EQ(over.stats().full, c.drawn == Change::Part ? 1u : 2u);
                }
                partialScaled += setup.raster ? 0 : over.stats().partial;
            }
        }
    EXPECT_GE(partialScaled, 10u); // the grown rectangles were exercised, not only whole redraws
}

// A turned sprite under the opaque middle of a blended copy (a frame with round corners) is not
// drawn again when it turns, on a target without alpha; with alpha, or a middle too small to cut
// around, it is. One turning across the frame's round corner is drawn again around the middle.
TEST(PartialRedraw, ABlendedCopysOpaqueMiddleHidesWhatTurnsUnderIt)
{
    Texture2D* rays = quads::texture(
        16, 16, [](int x, int) { return Color4B(255, 200, 80, x % 4 == 0 ? 0 : 160); }, false);
    // Round corners: clear within 3 texels of a corner, opaque elsewhere.
    Texture2D* frameTexture = quads::texture(
        32, 32,
        [](int x, int y) {
            const int dx = std::min(x, 31 - x), dy = std::min(y, 31 - y);
            return Color4B(200, 150, 90, dx + dy < 3 ? 0 : 255);
        },
        false);
    quads::Frame frame;
    frame.width = 300;
    frame.height = 200;
    struct Case {
        Uint32 format;
        float side; ///< of the frame, pixels
        bool hidden;
    } cases[] = {
        {SDL_PIXELFORMAT_RGB888, 160.f, true},
        {SDL_PIXELFORMAT_RGBA32, 160.f, false},
        {SDL_PIXELFORMAT_RGB888, 50.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) +
                     (c.format == SDL_PIXELFORMAT_RGB888 ? ", no alpha" : ", alpha"));
        Sprite turning;
        turning.texture = rays;
        turning.source = Rect(0, 0, 16, 16);
        turning.w = turning.h = std::min(c.side * 0.4f, 60.f);
        turning.x = 150 - turning.w / 2;
        turning.y = 100 - turning.h / 2;
        turning.degrees = 10;
        Sprite corner = turning;
        corner.w = corner.h = 30;
        corner.x = 150 - c.side / 2 - 15;
        corner.y = 100 - c.side / 2 - 15;
        Sprite over;
        over.texture = frameTexture;
        over.source = Rect(0, 0, 32, 32);
        over.w = over.h = c.side;
        over.x = 150 - c.side / 2;
        over.y = 100 - c.side / 2;
        auto turnAndDraw = [&](SoftwareRenderBackend& backend, const std::vector<const Sprite*>& sprites) {
            turning.degrees += 5;
            corner.degrees -= 7;
            std::vector<Sprite> all;
            for (const Sprite* s : sprites)
                all.push_back(*s);
            quads::draw(backend, frame, all);
        };
        // The first frames make the stretched copy and learn its opaque middle.
        SoftwareRenderBackend middle(frame.width, frame.height, c.format);
        middle.setPartialRedraw(true);
        for (int i = 0; i < 3; ++i)
            turnAndDraw(middle, {&turning, &over});
        const uint64_t rastered = middle.stats().rastered;
        turnAndDraw(middle, {&turning, &over});
        EXPECT_EQ(middle.stats().rastered == rastered, c.hidden);
        SoftwareRenderBackend both(frame.width, frame.height, c.format),
            whole(frame.width, frame.height, c.format);
        both.setPartialRedraw(true);
        whole.setPartialRedraw(true);
        for (int i = 0; i < 4; ++i)
            turnAndDraw(both, {&turning, &corner, &over});
        quads::draw(whole, frame, {turning, corner, over});
        EXPECT_TRUE(pixels(both) == pixels(whole));
    }
    rays->release();
    frameTexture->release();
    AutoreleasePool::shared().drain();
}

TEST(PartialRedraw, ATextureRebornInPlaceIsNotTakenForTheOldOne)
{
    // Same quad, same texture pointer perhaps, other pixels: the frame must change.
    quads::Frame frame;
    auto red = [](int, int) { return Color4B(255, 0, 0, 255); };
    auto blue = [](int, int) { return Color4B(0, 0, 255, 255); };
    for (bool partial : {false, true}) {
        SoftwareRenderBackend backend(frame.width, frame.height);
        backend.setPartialRedraw(partial);
        Sprite s;
        s.x = 10;
        s.y = 10;
        s.w = 40;
        s.h = 30;
        s.source = Rect(0, 0, 4, 4);
        s.texture = quads::texture(4, 4, red, false);
        quads::draw(backend, frame, {s});
        EXPECT_EQ(backend.getPixel(20, 20), Color4B(255, 0, 0, 255));
        s.texture->release();
        AutoreleasePool::shared().drain();
        s.texture = quads::texture(4, 4, blue, false); // the allocator may well hand back the same address
        quads::draw(backend, frame, {s});
        EXPECT_EQ(backend.getPixel(20, 20), Color4B(0, 0, 255, 255)) << (partial ? "partial" : "whole");
        s.texture->release();
        AutoreleasePool::shared().drain();
    }
}

TEST(PartialRedraw, AnUnchangedFrameIsNeitherDrawnNorPresented)
{
    Textures t;
    quads::Frame frame;
    for (bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "partial" : "whole");
        SoftwareRenderBackend backend(frame.width, frame.height);
        backend.setPartialRedraw(partial);
        const std::vector<Sprite> s = scene(t, 7, frame);
        quads::draw(backend, frame, s);
        const std::vector<uint8_t> first = pixels(backend);
        EXPECT_GT(backend.drawCalls(), 0u);
        quads::draw(backend, frame, s);
        EXPECT_EQ(backend.stats().unchanged, 1u);
        EXPECT_EQ(backend.drawCalls(), 0u);
        EXPECT_TRUE(pixels(backend) == first);
        // Someone else drew on the target: after invalidate() the frame is drawn whole again.
        SDL_SetRenderDrawColor(backend.getSdlRenderer(), 9, 9, 9, 255);
        SDL_RenderClear(backend.getSdlRenderer());
        SDL_RenderPresent(backend.getSdlRenderer());
        backend.invalidate();
        quads::draw(backend, frame, s);
        EXPECT_EQ(backend.stats().full, 2u);
        EXPECT_TRUE(pixels(backend) == first);
        // Another clear colour changes every pixel left bare.
        frame.clear = Color4B(50, 60, 70, 255);
        quads::draw(backend, frame, s);
        EXPECT_EQ(backend.stats().full, 3u);
        frame.clear = Color4B(1, 2, 3, 255);
    }
}

TEST(PartialRedraw, TheLetterboxStaysBlackAndHoldsNothing)
{
    quads::Frame frame;
    frame.clear = Color4B(40, 40, 40, 255);
    SoftwareRenderBackend backend(frame.width, frame.height);
    backend.setPartialRedraw(true);
    const SDL_Rect viewport{20, 0, 120, 120}; // bars 20 pixels wide at both sides
    backend.setViewport(&viewport);
    Sprite s;
    s.x = 5; // reaches into the left bar
    s.y = 30;
    s.w = 40;
    s.h = 20;
    quads::draw(backend, frame, {s});
    EXPECT_EQ(backend.getPixel(10, 40), Color4B(0, 0, 0, 255));       // bar
    EXPECT_EQ(backend.getPixel(25, 40), Color4B(255, 255, 255, 255)); // the solid sprite, inside
    EXPECT_EQ(backend.getPixel(150, 10), Color4B(0, 0, 0, 255));      // right bar
    EXPECT_EQ(backend.getPixel(80, 10), frame.clear);
    s.x = 7; // moved: redrawn in part, the bar must stay black
    quads::draw(backend, frame, {s});
    EXPECT_EQ(backend.stats().partial, 1u);
    EXPECT_EQ(backend.getPixel(10, 40), Color4B(0, 0, 0, 255));
    EXPECT_EQ(backend.getPixel(25, 40), Color4B(255, 255, 255, 255));
}
