// One frame of 2,000 sheet sprites: our scene visit, batching and backend onto
// the software surface, against the same quads sent straight to
// SDL_RenderGeometry. BM_RenderOverheadRatio reports ours / raw from one run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kW = 1136, kH = 640;

struct Scene2k {
    Texture2D* sheet = nullptr;
    Node* root = nullptr;
    Renderer renderer;
    SoftwareRenderBackend backend{kW, kH};
    AffineTransform toPixels{1, 0, 0, -1, 0, float(kH)}; // design = pixels, y flipped
    std::vector<SDL_Vertex> rawVertices;
    std::vector<int> rawIndices;

    Scene2k()
    {
        std::vector<uint8_t> px(256 * 256 * 4);
        for (int i = 0; i < 256 * 256; ++i) {
            px[i * 4] = uint8_t(i * 7);
            px[i * 4 + 1] = uint8_t(i >> 8);
            px[i * 4 + 2] = 200;
            px[i * 4 + 3] = (i & 31) < 2 ? 0 : 255;
        }
        sheet = Texture2D::createWithRGBA(px.data(), 256, 256);
        sheet->retain();
        root = Node::create();
        root->retain();
        Random::seed(7);
        for (int i = 0; i < kSprites; ++i) {
            // 64 frames of 32x32 in the sheet.
            SpriteFrame* f = SpriteFrame::createWithTexture(
                sheet, Rect(float(i % 8) * 32, float((i / 8) % 8) * 32, 32, 32));
            Sprite* s = Sprite::createWithSpriteFrame(f);
            s->setPosition(Random::rangeFloat(16, kW - 16), Random::rangeFloat(16, kH - 16));
            s->setRotation(Random::rangeFloat(0, 360));
            root->addChild(s);
        }
        // The raw side gets exactly the quads our renderer produced, already in pixels.
        renderer.beginFrame();
        root->visit(renderer, AffineTransform::IDENTITY);
        for (const Quad& q : renderer.quads()) {
            int base = int(rawVertices.size());
            for (const Vertex& v : q.v) {
                Vec2 p = toPixels.apply(v.pos);
                rawVertices.push_back(
                    SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                rawIndices.push_back(base + k);
        }
    }

    void ourFrame()
    {
        renderer.beginFrame();
        root->visit(renderer, AffineTransform::IDENTITY);
        backend.beginFrame(Size(kW, kH), toPixels, Color4B(0, 0, 0, 255));
        renderer.flush(backend);
        backend.endFrame();
    }

    void rawFrame()
    {
        SDL_Renderer* r = backend.getSdlRenderer();
        SDL_Texture* t = backend.textureFor(sheet);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, t, rawVertices.data(), int(rawVertices.size()), rawIndices.data(),
                           int(rawIndices.size()));
        SDL_RenderPresent(r);
    }
};

Scene2k& scene()
{
    static Scene2k* s = new Scene2k();
    return *s;
}

void BM_OurRenderer(benchmark::State& state)
{
    Scene2k& s = scene();
    for (auto _ : state)
        s.ourFrame();
    state.counters["batches"] = double(s.renderer.batchCount());
}
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state)
{
    Scene2k& s = scene();
    for (auto _ : state)
        s.rawFrame();
}
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond);

// Our CPU side alone: visit, batching and the hand-over, drawing nothing.
void BM_VisitAndBatchOnly(benchmark::State& state)
{
    Scene2k& s = scene();
    NullRenderBackend null;
    for (auto _ : state) {
        s.renderer.beginFrame();
        s.root->visit(s.renderer, AffineTransform::IDENTITY);
        s.renderer.flush(null);
        benchmark::DoNotOptimize(null.mBatchesDrawn);
    }
}
BENCHMARK(BM_VisitAndBatchOnly)->Unit(benchmark::kMillisecond);

// Alternates the two so both see the same machine load; the counter is the ratio.
void BM_RenderOverheadRatio(benchmark::State& state)
{
    Scene2k& s = scene();
    double ours = 0, raw = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = clock::now();
        s.ourFrame();
        auto t1 = clock::now();
        s.rawFrame();
        auto t2 = clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ours_over_raw"] = raw > 0 ? ours / raw : 0;
}
BENCHMARK(BM_RenderOverheadRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
