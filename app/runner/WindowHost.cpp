#include <SDL.h>

#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runner.h"
#include "WindowEvents.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/SpriteFrameCache.h"

namespace host {

namespace {

constexpr const char* kWindowTitle = "Kestrafin";
// The icon is the title logo's first letter: its "K" lies in the left 74/620 of the frame, rows 50 to 140 of
// 190.
constexpr const char* kIconSheet = "UI/Title.png.plist";
constexpr const char* kIconFrame = "Title_Logo";
constexpr int kIconSize = 64;

SDL_Surface* logoIcon()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName(kIconFrame);
    if (!frame && frames->addSpriteFramesWithFile(kIconSheet))
        frame = frames->getSpriteFrameByName(kIconFrame);
    SDL_Surface* pixels = frame && frame->getTexture() ? frame->getTexture()->getSurface() : nullptr;
    if (!pixels) return nullptr;
    const engine::Rect& r = frame->getRect();
    SDL_Rect letter{int(r.origin.x), int(r.origin.y + r.size.height * 50.f / 190.f),
                    int(r.size.width * 74.f / 620.f), int(r.size.height * 91.f / 190.f)};
    const int side = std::max(letter.w, letter.h);
    if (side <= 0) return nullptr;
    // Centred on a transparent square, then scaled down.
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = square && icon;
    if (ok) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(pixels, &mode);
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_Rect at{(side - letter.w) / 2, (side - letter.h) / 2, letter.w, letter.h};
        ok = SDL_BlitSurface(pixels, &letter, square, &at) == 0 &&
             SDL_SoftStretchLinear(square, nullptr, icon, nullptr) == 0;
        SDL_SetSurfaceBlendMode(pixels, mode);
    }
    if (square) SDL_FreeSurface(square);
    if (!ok && icon) {
        SDL_FreeSurface(icon);
        icon = nullptr;
    }
    return icon;
}

#ifndef __ANDROID__
// Software GL (Mesa's llvmpipe and its kin) rasterises on the CPU much more slowly than SDL's own
// blitters, costs threads and a copy per frame, and maps a compiler into memory.
bool isSoftwareGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    const std::string n = name;
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos || n.find("SWR") != std::string::npos;
}

bool exists(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0;
}
#endif

SDL_Window* openWindow(int w, int h)
{
    const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

/// The window and its renderer: a GPU's when there is one, else SDL's software renderer drawing
/// straight into the window (SDL would otherwise put that picture through software GL too).
bool openWindowAndRenderer(int w, int h, SDL_Window*& window, SDL_Renderer*& renderer)
{
    renderer = nullptr;
    window = nullptr;
    bool software = false;
#ifndef __ANDROID__
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = driver != nullptr;
    // No GPU device at all: do not even load GL.
    software =
        chosen ? std::strcmp(driver, "software") == 0 : !exists("/dev/dri") && !exists("/dev/nvidiactl");
    if (!software) {
        window = openWindow(w, h);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
        if (renderer && !chosen && isSoftwareGl(renderer)) {
            SDL_DestroyRenderer(renderer);
            SDL_DestroyWindow(window);
            renderer = nullptr;
            window = nullptr;
            software = true;
        }
    }
    if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
    if (!window) window = openWindow(w, h);
    if (!window) return false;
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr;
}

/// The frame size is the renderer's output in pixels; the letterbox is what the view leaves out.
void fitFrame(SDL_Renderer* renderer, engine::View& view, engine::SdlRenderBackend& backend,
              WindowInput& input, SDL_Window* window)
{
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    SDL_GetWindowSize(window, &ww, &wh);
    input.setPointScale(ww > 0 ? float(pw) / float(ww) : 1.f, wh > 0 ? float(ph) / float(wh) : 1.f);
    view.setFrameSize(float(pw), float(ph));
    const engine::Rect v = view.getViewportRect();
    const int x0 = int(std::lround(v.getMinX())), y0 = int(std::lround(v.getMinY()));
    const int x1 = int(std::lround(v.getMaxX())), y1 = int(std::lround(v.getMaxY()));
    const SDL_Rect viewport{x0, y0, x1 - x0, y1 - y0};
    if (x0 <= 0 && y0 <= 0 && x1 >= pw && y1 >= ph)
        backend.setViewport(nullptr); // no bars
    else
        backend.setViewport(&viewport);
    backend.invalidate();
}

} // namespace

int runWindow(engine::Application& app, const RunOptions& givenOptions, FrameHook& frameDriver)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return -1;
    // Probe the display before the game starts, so a failure can still fall back.
    // SDL falls back to drivers that show nothing; those count as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    SDL_DisplayMode mode;
    if (name == "offscreen" || name == "dummy" || SDL_GetNumVideoDisplays() < 1 ||
        SDL_GetCurrentDisplayMode(0, &mode) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return -1;
    }
#ifdef __GLIBC__
    // Textures, text and stretched copies come and go in blocks of tens of kilobytes upwards; from
    // the heap, freed ones stay resident between the live ones (a busy battle held some 15 MB more).
    // Mapped on their own they go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
#endif
    RunOptions options = givenOptions;
#ifdef __ANDROID__
    // The game takes its design height from the frame it starts with: a phone's whole screen, landscape.
    if (options.width <= 0 || options.height <= 0) {
        options.width = std::max(mode.w, mode.h);
        options.height = std::min(mode.w, mode.h);
    }
#endif
    engine::AudioEngine::getInstance()->useSdlMixer();
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    if (!frameDriver.afterLaunch()) return 1;
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    const engine::Size frame = view->getFrameSize();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!openWindowAndRenderer(std::max(1, int(frame.width)), std::max(1, int(frame.height)), window,
                               renderer)) {
        std::fprintf(stderr, "kestrafin: no window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return 1;
    }
    if (SDL_Surface* icon = logoIcon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    const bool softwareRenderer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    YM_LOG_INFO("window", "renderer %s", info.name);
    int exitCode = 0;
    {
        engine::SdlRenderBackend backend(renderer);
        // SDL's software renderer keeps the window's pixels between frames: only what changed is redrawn.
        backend.setPartialRedraw(softwareRenderer);
        WindowInput input(app, *view);
        fitFrame(renderer, *view, backend, input, window);
        // Logic advances in the same fixed steps as a headless run, so a script
        // replayed by frame number does the same here; real time only decides
        // how many steps are due.
        engine::FixedStepClock clock;
        const float dt = float(clock.step());
        const double freq = double(SDL_GetPerformanceFrequency());
        const Uint64 started = SDL_GetPerformanceCounter();
        Uint64 last = started;
        int frameNo = 0;
        long drawnFrames = 0, catchUpSteps = 0;
        bool running = true;
        while (running && (options.frames < 0 || frameNo < options.frames)) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (input.handle(e)) {
                case WindowAction::Quit:
                    running = false;
                    break;
                case WindowAction::ToggleFullscreen: {
                    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
                    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
                        YM_LOG_INFO("window", "fullscreen %s", full ? "off" : "on");
                    else
                        YM_LOG_WARN("window", "fullscreen: %s", SDL_GetError());
                    fitFrame(renderer, *view, backend, input, window);
                    break;
                }
                case WindowAction::Resized:
                    fitFrame(renderer, *view, backend, input, window);
                    break;
                case WindowAction::Redraw:
                    backend.invalidate();
                    // Stopped, nothing draws: show the picture the software renderer still holds.
                    if (!director->isAnimating() && softwareRenderer) SDL_RenderPresent(renderer);
                    break;
                case WindowAction::None:
                    break;
                }
            }
            if (!running || !view->isOpen()) break;
            if (!director->isAnimating()) {
                // Stopped (in the background): keep the network polled, wait for events.
                director->mainLoop(0.f);
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                clock.reset(); // waking up is not a stall to catch up on
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            int steps = clock.advance(double(now - last) / freq);
            last = now;
            if (options.frames >= 0) steps = std::min(steps, options.frames - frameNo);
            for (int i = 0; i < steps; ++i) {
                frameDriver.before(frameNo + 1, *view);
                // After a stall only the last step is drawn: one picture per presented frame.
                director->setRenderBackend(i + 1 == steps ? &backend : nullptr);
                director->mainLoop(dt);
                frameDriver.after();
                ++frameNo;
                if (frameDriver.finished()) running = false;
            }
            if (steps > 0) {
                input.frameDone();
                ++drawnFrames;
                catchUpSteps += steps - 1;
            }
            // Sleep, rounded up, until the next step is due rather than spinning.
            const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = clock.untilNextStep() - spent;
            if (wait > 0) SDL_Delay(Uint32(std::ceil(wait * 1000.0)));
        }
        director->setRenderBackend(nullptr);
        const double seconds = double(SDL_GetPerformanceCounter() - started) / freq;
        const engine::SdlRenderBackend::Stats& s = backend.stats();
        YM_LOG_INFO("window",
                    "%.1f s, %d steps (%.1f a second), %ld frames (%.1f a second; %ld steps caught up), "
                    "drawn whole %llu, in part %llu, unchanged %llu",
                    seconds, frameNo, seconds > 0 ? frameNo / seconds : 0.0, drawnFrames,
                    seconds > 0 ? drawnFrames / seconds : 0.0, catchUpSteps, (unsigned long long)s.full,
                    (unsigned long long)s.partial, (unsigned long long)s.unchanged);
        const double framePixels =
            std::max(1.0, double(view->getFrameSize().width * view->getFrameSize().height));
        const double drawn = double(std::max<uint64_t>(1, s.frames - s.unchanged));
        YM_LOG_INFO(
            "window",
            "redrawn %.0f%% of the frame a drawn frame; quads a drawn frame: %.1f stretched, %.1f copied, "
            "%.1f filled, %.1f rasterised, %.1f as triangles; %zu stretched copies in %.1f MB, device "
            "textures %.1f MB",
            100.0 * s.redrawnPixels / framePixels / drawn, double(s.stretched) / drawn,
            double(s.copies) / drawn, double(s.fills) / drawn, double(s.rastered) / drawn,
            double(s.triangleQuads) / drawn, backend.stretchCache().count(),
            double(backend.stretchCache().bytes()) / 1048576.0, double(backend.deviceBytes()) / 1048576.0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (!frameDriver.finish()) exitCode = 1;
    return exitCode;
}

} // namespace host
