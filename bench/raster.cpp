// Large turned, translucent sprites as the title shows them (a 320x320 ray
// sprite at 1.4 times, half transparent, turning a little every frame) on a
// 1136x640 software surface: our rasteriser against SDL's software triangles
// on the same quads (what the backend sent before), filtered as the texture
// asks (linear) and nearest. BM_RasterRatios alternates them in one run and
// reports ours over SDL's, and our nanoseconds a pixel drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/render/backend/QuadRaster.h"

using namespace engine;

namespace {

constexpr int kW = 1136, kH = 640, kTex = 320;

struct Bench {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kTex, kTex, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = nullptr;
    float angle = 0;
    long drawn = 0;
    std::vector<uint8_t> blocks;

    Bench()
    {
        // Rays: wedges of warm colour fading out from the centre, transparent between them.
        auto* p = static_cast<uint8_t*>(pixels->pixels);
        for (int y = 0; y < kTex; ++y)
            for (int x = 0; x < kTex; ++x) {
                const float dx = x - kTex / 2.f, dy = y - kTex / 2.f;
                const float a = std::atan2(dy, dx), r = std::hypot(dx, dy) / (kTex / 2.f);
                const bool ray = std::fmod(a + 7.f, 0.5236f) < 0.26f && r < 1.f;
                uint8_t* px = p + y * pixels->pitch + x * 4;
                px[0] = 255;
                px[1] = 230;
                px[2] = 150;
                px[3] = ray ? uint8_t(255 * (1.f - r)) : 0;
            }
        markVisibleBlocks(pixels, blocks);
        texture = SDL_CreateTextureFromSurface(sdl, pixels);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~Bench()
    {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(pixels);
        SDL_FreeSurface(target);
    }

    /// Two sprites, at the title's places, turned by the frame's angle.
    void corners(int which, SDL_Vertex (&c)[4])
    {
        const float cx = which == 0 ? 568.f : 600.f, cy = which == 0 ? 180.f : 330.f;
        const float half = kTex * 1.4f / 2.f, a = angle * (which == 0 ? 1.f : -1.f);
        const float ca = std::cos(a), sa = std::sin(a);
        const float px[4] = {-half, half, half, -half}, py[4] = {half, half, -half, -half};
        const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k)
            c[k] = SDL_Vertex{{cx + px[k] * ca - py[k] * sa, cy + px[k] * sa + py[k] * ca},
                              {255, 255, 255, 128},
                              {u[k], v[k]}};
    }
    void clear() { SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 90, 120, 160, 255)); }
    void ours(bool linear)
    {
        clear();
        angle += 0.005f;
        for (int i = 0; i < 2; ++i) {
            SDL_Vertex c[4];
            corners(i, c);
            RasterQuad q;
            for (int k = 0; k < 4; ++k) {
                q.position[k] = c[k].position;
                q.texCoord[k] = c[k].tex_coord;
            }
            q.tint = c[0].color;
            q.linear = linear;
            q.visibleBlocks = blocks.data();
            drawn += rasterQuad(target, SDL_Rect{0, 0, kW, kH}, pixels, q);
        }
    }
    void theirs(bool linear)
    {
        clear();
        angle += 0.005f;
        SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        for (int i = 0; i < 2; ++i) {
            SDL_Vertex c[4];
            corners(i, c);
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(sdl, texture, c, 4, indices, 6);
        }
        SDL_RenderFlush(sdl);
    }
};

Bench& bench()
{
    static Bench* b = new Bench();
    return *b;
}

void BM_OurRaster(benchmark::State& state)
{
    for (auto _ : state)
        bench().ours(state.range(0) != 0);
}
BENCHMARK(BM_OurRaster)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SdlTriangles(benchmark::State& state)
{
    for (auto _ : state)
        bench().theirs(state.range(0) != 0);
}
BENCHMARK(BM_SdlTriangles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RasterRatios(benchmark::State& state)
{
    Bench& b = bench();
    using clock = std::chrono::steady_clock;
    double ours[2] = {0, 0}, theirs[2] = {0, 0};
    long frames = 0;
    b.drawn = 0;
    auto time = [](double& total, auto&& f) {
        const auto t0 = clock::now();
        f();
        total += std::chrono::duration<double>(clock::now() - t0).count();
    };
    for (auto _ : state) {
        for (int linear = 0; linear < 2; ++linear) {
            time(ours[linear], [&] { b.ours(linear != 0); });
            time(theirs[linear], [&] { b.theirs(linear != 0); });
        }
        ++frames;
    }
    state.counters["linear_ours_over_sdl"] = theirs[1] > 0 ? ours[1] / theirs[1] : 0;
    state.counters["nearest_ours_over_sdl"] = theirs[0] > 0 ? ours[0] / theirs[0] : 0;
    // Pixels drawn a frame (both filters draw the same ones), and our cost of each.
    const double perFrame = frames ? double(b.drawn) / double(frames * 2) : 0;
    state.counters["pixels_a_frame"] = perFrame;
    state.counters["linear_ns_a_pixel"] = perFrame > 0 ? ours[1] / double(frames) / perFrame * 1e9 : 0;
    state.counters["nearest_ns_a_pixel"] = perFrame > 0 ? ours[0] / double(frames) / perFrame * 1e9 : 0;
}
BENCHMARK(BM_RasterRatios)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
