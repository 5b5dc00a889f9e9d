// A game-like frame on SDL's software renderer at the window's size and scale:
// a full-screen background, 600 sheet sprites neither turned nor skewed (some
// mirrored, some tinted) and 60 turned ones. Our renderer (scene visit,
// batching, the backend) against raw SDL calls on exactly the quads it
// produced: the triangles the backend used to send (SDL_RenderGeometry), and
// the copies a hand-written fast path would send (SDL_RenderCopyF for the
// rectangles, triangles for the turned ones). BM_RenderRatios alternates them
// in one run and reports the ratios as counters, for a whole frame, for a
// frame where one sprite moved (partial redraw), and for an unchanged frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/backend/DrawRecord.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/SpriteFrame.h"
#include "engine/render/resources/Texture2D.h"

using namespace engine;

namespace {

constexpr int kW = 1136, kH = 640;
constexpr float kScale = 1136.f / 1024.f; // design 1024 wide, as the game lays out its window
constexpr int kFlat = 600, kTurned = 60;

Texture2D* makeTexture(int w, int h, bool opaque)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        px[i * 4] = uint8_t(i * 7);
        px[i * 4 + 1] = uint8_t(i >> 8);
        px[i * 4 + 2] = 200;
        px[i * 4 + 3] = opaque || (i & 31) >= 2 ? 255 : 0;
    }
    Texture2D* t = Texture2D::createWithRGBA(px.data(), w, h);
    t->retain();
    return t;
}

// The raw side: its own software renderer and surface, so it never disturbs the picture our
// backend keeps between frames.
struct Raw {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    struct Run {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Run> geometry; ///< the frame as triangles, one call per texture run
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect source;
        SDL_Rect target;
        int flip;
        SDL_Color color;
        std::vector<SDL_Vertex> corners; ///< when not a rectangle
    };
    std::vector<Copy> copies;        ///< the frame as copies where it can be
    std::vector<SDL_Vertex> pending; ///< scratch of rawCopies
    std::vector<int> pendingIndices;
    ~Raw()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

struct Scene {
    Texture2D* background = makeTexture(1024, 768, true);
    Texture2D* sheet = makeTexture(256, 256, false);
    Node* root = Node::create();
    Sprite* mover = nullptr;
    Renderer renderer;
    // One backend per scene: a texture keeps the device copy of one backend at a time.
    SoftwareRenderBackend backend{kW, kH};
    AffineTransform toPixels{kScale, 0, 0, -kScale, 0, float(kH)};
    Raw raw;
    float moverX = 0;

    enum Mode { Whole, Triangles, Partial };
    explicit Scene(Mode mode)
    {
        root->retain();
        backend.setPartialRedraw(mode == Partial);
        backend.setFastCopies(mode != Triangles);
        backend.setRaster(mode != Triangles);
        Sprite* bg =
            Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(background, Rect(0, 0, 1024, 768)));
        bg->setAnchorPoint(Vec2(0, 0));
        root->addChild(bg);
        Random::seed(7);
        for (int i = 0; i < kFlat + kTurned; ++i) {
            // 64 frames of 32x32 in the sheet.
            SpriteFrame* f = SpriteFrame::createWithTexture(
                sheet, Rect(float(i % 8) * 32, float((i / 8) % 8) * 32, 32, 32));
            Sprite* s = Sprite::createWithSpriteFrame(f);
            s->setPosition(Random::rangeFloat(16, 1024 - 16), Random::rangeFloat(16, 577 - 16));
            s->setScale(Random::rangeFloat(0.6f, 1.8f));
            if (i % 5 == 0) s->setFlippedX(true);
            if (i % 7 == 0) s->setColor(Color3B(255, 200, 120));
            if (i >= kFlat) s->setRotation(Random::rangeFloat(1, 359));
            root->addChild(s);
            if (i == kFlat / 2) mover = s;
        }
        // The raw side gets exactly the quads our renderer produced, in pixels.
        renderer.beginFrame();
        root->visit(renderer, AffineTransform::IDENTITY);
        SDL_Texture* rawBackground = SDL_CreateTextureFromSurface(raw.renderer, background->getSurface());
        SDL_Texture* rawSheet = SDL_CreateTextureFromSurface(raw.renderer, sheet->getSurface());
        // Filtered as the textures ask (linear), as the backend does.
        SDL_SetTextureScaleMode(rawBackground, SDL_ScaleModeLinear);
        SDL_SetTextureScaleMode(rawSheet, SDL_ScaleModeLinear);
        for (const RenderBatch& b : renderer.batches()) {
            SDL_Texture* t = b.texture == background ? rawBackground : rawSheet;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            Raw::Run run{t, {}, {}};
            for (size_t i = 0; i < b.count; ++i) {
                const Quad& q = renderer.quads()[b.first + i];
                SDL_Vertex c[4];
                for (int k = 0; k < 4; ++k) {
                    const Vec2 p = toPixels.apply(q.v[k].pos);
                    c[k] = SDL_Vertex{{p.x, p.y},
                                      {q.v[k].color.r, q.v[k].color.g, q.v[k].color.b, q.v[k].color.a},
                                      {q.v[k].u, q.v[k].v}};
                }
                const int base = int(run.vertices.size());
                run.vertices.insert(run.vertices.end(), c, c + 4);
                for (int k : {0, 1, 2, 0, 2, 3})
                    run.indices.push_back(base + k);
                Raw::Copy copy{t, {}, {}, 0, c[0].color, {}};
                SDL_FRect target;
                if (quadAsRectangle(c, b.texture->getPixelsWide(), b.texture->getPixelsHigh(), copy.source,
                                    target, copy.flip))
                    copy.target = snappedPixels(target);
                else
                    copy.corners.assign(c, c + 4);
                raw.copies.push_back(copy);
            }
            raw.geometry.push_back(std::move(run));
        }
    }

    void ours()
    {
        renderer.beginFrame();
        root->visit(renderer, AffineTransform::IDENTITY);
        backend.beginFrame(Size(kW, kH), toPixels, Color4B(0, 0, 0, 255));
        renderer.flush(backend);
        backend.endFrame();
    }
    /// The frame drawn whole, as if it had changed.
    void oursWhole()
    {
        backend.invalidate();
        ours();
    }
    /// One sprite moves a little each frame.
    void oursOneMoved()
    {
        moverX += 1.5f;
        mover->setPositionX(300 + std::fmod(moverX, 200.f));
        ours();
    }

    void rawGeometry()
    {
        SDL_SetRenderDrawColor(raw.renderer, 0, 0, 0, 255);
        SDL_RenderClear(raw.renderer);
        for (const Raw::Run& r : raw.geometry)
            SDL_RenderGeometry(raw.renderer, r.texture, r.vertices.data(), int(r.vertices.size()),
                               r.indices.data(), int(r.indices.size()));
        SDL_RenderPresent(raw.renderer);
    }
    void rawCopies()
    {
        SDL_SetRenderDrawColor(raw.renderer, 0, 0, 0, 255);
        SDL_RenderClear(raw.renderer);
        // Turned quads in a row go down in one call, as the backend sends them.
        std::vector<SDL_Vertex>& run = raw.pending;
        std::vector<int>& indices = raw.pendingIndices;
        SDL_Texture* runTexture = nullptr;
        auto flush = [&] {
            if (!run.empty())
                SDL_RenderGeometry(raw.renderer, runTexture, run.data(), int(run.size()), indices.data(),
                                   int(indices.size()));
            run.clear();
            indices.clear();
        };
        for (const Raw::Copy& c : raw.copies) {
            if (!c.corners.empty()) {
                if (c.texture != runTexture) flush();
                runTexture = c.texture;
                const int base = int(run.size());
                run.insert(run.end(), c.corners.begin(), c.corners.end());
                for (int k : {0, 1, 2, 0, 2, 3})
                    indices.push_back(base + k);
                continue;
            }
            flush();
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (c.flip)
                SDL_RenderCopyEx(raw.renderer, c.texture, &c.source, &c.target, 0, nullptr,
                                 SDL_RendererFlip(c.flip));
            else
                SDL_RenderCopy(raw.renderer, c.texture, &c.source, &c.target);
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        }
        flush();
        SDL_RenderPresent(raw.renderer);
    }
};

Scene& scene(Scene::Mode mode)
{
    static Scene* scenes[3] = {new Scene(Scene::Whole), new Scene(Scene::Triangles),
                               new Scene(Scene::Partial)};
    return *scenes[mode];
}

void BM_OurWholeFrame(benchmark::State& state)
{
    Scene& s = scene(Scene::Whole);
    for (auto _ : state)
        s.oursWhole();
    state.counters["batches"] = double(s.renderer.batchCount());
}
BENCHMARK(BM_OurWholeFrame)->Unit(benchmark::kMillisecond);

void BM_OurWholeFrameAsTriangles(benchmark::State& state)
{
    Scene& s = scene(Scene::Triangles);
    for (auto _ : state)
        s.oursWhole();
}
BENCHMARK(BM_OurWholeFrameAsTriangles)->Unit(benchmark::kMillisecond);

void BM_OurFrameOneSpriteMoved(benchmark::State& state)
{
    Scene& s = scene(Scene::Partial);
    for (auto _ : state)
        s.oursOneMoved();
}
BENCHMARK(BM_OurFrameOneSpriteMoved)->Unit(benchmark::kMillisecond);

void BM_OurUnchangedFrame(benchmark::State& state)
{
    Scene& s = scene(Scene::Whole);
    s.oursWhole();
    for (auto _ : state)
        s.ours();
}
BENCHMARK(BM_OurUnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state)
{
    Scene& s = scene(Scene::Whole);
    for (auto _ : state)
        s.rawGeometry();
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

void BM_RawCopies(benchmark::State& state)
{
    Scene& s = scene(Scene::Whole);
    for (auto _ : state)
        s.rawCopies();
}
BENCHMARK(BM_RawCopies)->Unit(benchmark::kMillisecond);

// Our CPU side alone: visit, batching and the hand-over, drawing nothing.
void BM_VisitAndBatchOnly(benchmark::State& state)
{
    Scene& s = scene(Scene::Whole);
    NullRenderBackend null;
    for (auto _ : state) {
        s.renderer.beginFrame();
        s.root->visit(s.renderer, AffineTransform::IDENTITY);
        s.renderer.flush(null);
        benchmark::DoNotOptimize(null.mBatchesDrawn);
    }
}
BENCHMARK(BM_VisitAndBatchOnly)->Unit(benchmark::kMillisecond);

// Alternates every variant so all see the same machine load; the counters are the ratios.
void BM_RenderRatios(benchmark::State& state)
{
    Scene& whole = scene(Scene::Whole);
    Scene& triangles = scene(Scene::Triangles);
    Scene& partial = scene(Scene::Partial);
    using clock = std::chrono::steady_clock;
    double tWhole = 0, tUnchanged = 0, tOneMoved = 0, tTriangles = 0, tGeometry = 0, tCopies = 0;
    auto time = [](double& total, auto&& f) {
        const auto t0 = clock::now();
        f();
        total += std::chrono::duration<double>(clock::now() - t0).count();
    };
    for (auto _ : state) {
        time(tWhole, [&] { whole.oursWhole(); });
        time(tUnchanged, [&] { whole.ours(); });
        time(tOneMoved, [&] { partial.oursOneMoved(); });
        time(tTriangles, [&] { triangles.oursWhole(); });
        time(tGeometry, [&] { whole.rawGeometry(); });
        time(tCopies, [&] { whole.rawCopies(); });
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    state.counters["whole_over_raw_copies"] = ratio(tWhole, tCopies);
    state.counters["whole_over_raw_geometry"] = ratio(tWhole, tGeometry);
    state.counters["triangles_over_raw_geometry"] = ratio(tTriangles, tGeometry);
    state.counters["one_moved_over_raw_copies"] = ratio(tOneMoved, tCopies);
    state.counters["unchanged_over_raw_copies"] = ratio(tUnchanged, tCopies);
}
BENCHMARK(BM_RenderRatios)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
