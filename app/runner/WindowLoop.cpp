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

#include "WindowLoop.h"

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

} // namespace

WindowLoop::WindowLoop(engine::Application& app, const RunOptions& options, FrameHook& driver)
    : mApp(app), mOptions(options), mDriver(driver)
{
}

WindowLoop::~WindowLoop()
{
    if (!mClosed && mRenderer) close();
}

bool WindowLoop::probeDisplay()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Probe the display before the game starts, so a failure can still fall back.
    // SDL falls back to drivers that show nothing; those count as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    SDL_DisplayMode mode;
    if (name == "offscreen" || name == "dummy" || SDL_GetNumVideoDisplays() < 1 ||
        SDL_GetCurrentDisplayMode(0, &mode) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
#ifdef __ANDROID__
    // The game takes its design height from the frame it starts with: a phone's whole screen, landscape.
    if (mOptions.width <= 0 || mOptions.height <= 0) {
        mOptions.width = std::max(mode.w, mode.h);
        mOptions.height = std::min(mode.w, mode.h);
    }
#endif
    return true;
}

int WindowLoop::open()
{
#ifdef __GLIBC__
    // Textures, text and stretched copies come and go in blocks of tens of kilobytes upwards; from
    // the heap, freed ones stay resident between the live ones (a busy battle held some 15 MB more).
    // Mapped on their own they go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
#endif
    engine::AudioEngine::getInstance()->useSdlMixer();
    if (!launch(mApp, mOptions)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    if (!mDriver.afterLaunch()) return 1;
    mDirector = engine::Director::getInstance();
    mView = mDirector->getView();
    const engine::Size frame = mView->getFrameSize();
    if (!openWindowAndRenderer(std::max(1, int(frame.width)), std::max(1, int(frame.height)), mWindow,
                               mRenderer)) {
        std::fprintf(stderr, "kestrafin: no window: %s\n", SDL_GetError());
        if (mWindow) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        return 1;
    }
    if (SDL_Surface* icon = logoIcon()) {
        SDL_SetWindowIcon(mWindow, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(mRenderer, &info);
    mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    YM_LOG_INFO("window", "renderer %s", info.name);
    mBackend = std::make_unique<engine::SdlRenderBackend>(mRenderer);
    // SDL's software renderer keeps the window's pixels between frames: only what changed is redrawn.
    mBackend->setPartialRedraw(mSoftware);
    mInput = std::make_unique<WindowInput>(mApp, *mView);
    fitFrame();
    mFreq = double(SDL_GetPerformanceFrequency());
    mStarted = mLast = mPassStart = SDL_GetPerformanceCounter();
    return 0;
}

/// The frame size is the renderer's output in pixels; the letterbox is what the view leaves out.
void WindowLoop::fitFrame()
{
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    mInput->setPointScale(ww > 0 ? float(pw) / float(ww) : 1.f, wh > 0 ? float(ph) / float(wh) : 1.f);
    mView->setFrameSize(float(pw), float(ph));
    const engine::Rect v = mView->getViewportRect();
    const int x0 = int(std::lround(v.getMinX())), y0 = int(std::lround(v.getMinY()));
    const int x1 = int(std::lround(v.getMaxX())), y1 = int(std::lround(v.getMaxY()));
    const SDL_Rect viewport{x0, y0, x1 - x0, y1 - y0};
    if (x0 <= 0 && y0 <= 0 && x1 >= pw && y1 >= ph)
        mBackend->setViewport(nullptr); // no bars
    else
        mBackend->setViewport(&viewport);
    mBackend->invalidate();
}

bool WindowLoop::pass()
{
    if (!mRunning || (mOptions.frames >= 0 && mFrameNo >= mOptions.frames)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (mInput->handle(e)) {
        case WindowAction::Quit:
            mRunning = false;
            break;
        case WindowAction::ToggleFullscreen: {
            const bool full = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
            if (SDL_SetWindowFullscreen(mWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
                YM_LOG_INFO("window", "fullscreen %s", full ? "off" : "on");
            else
                YM_LOG_WARN("window", "fullscreen: %s", SDL_GetError());
            fitFrame();
            break;
        }
        case WindowAction::Resized:
            fitFrame();
            break;
        case WindowAction::Redraw:
            mBackend->invalidate();
            // Stopped, nothing draws: show the picture the software renderer still holds.
            if (!mDirector->isAnimating() && mSoftware) SDL_RenderPresent(mRenderer);
            break;
        case WindowAction::None:
            break;
        }
    }
    if (!mRunning || !mView->isOpen()) return false;
    mPassStart = SDL_GetPerformanceCounter();
    if (!mDirector->isAnimating()) {
        // Stopped (in the background): keep the network polled; waking up is not a stall to catch up on.
        mDirector->mainLoop(0.f);
        mWaking = true;
        return true;
    }
    if (mWaking) {
        // The time spent waiting in the background is no debt of steps.
        mWaking = false;
        mLast = mPassStart;
        mClock.reset();
    }
    const float dt = float(mClock.step());
    int steps = mClock.advance(double(mPassStart - mLast) / mFreq);
    mLast = mPassStart;
    if (mOptions.frames >= 0) steps = std::min(steps, mOptions.frames - mFrameNo);
    for (int i = 0; i < steps; ++i) {
        mDriver.before(mFrameNo + 1, *mView);
        // After a stall only the last step is drawn: one picture per presented frame.
        mDirector->setRenderBackend(i + 1 == steps ? mBackend.get() : nullptr);
        mDirector->mainLoop(dt);
        mDriver.after();
        ++mFrameNo;
        if (mDriver.finished()) mRunning = false;
    }
    if (steps > 0) {
        mInput->frameDone();
        ++mDrawnFrames;
        mCatchUpSteps += steps - 1;
    }
    return mRunning && (mOptions.frames < 0 || mFrameNo < mOptions.frames);
}

bool WindowLoop::stopped() const
{
    return mDirector && !mDirector->isAnimating();
}

double WindowLoop::untilNextStep() const
{
    const double spent = double(SDL_GetPerformanceCounter() - mPassStart) / mFreq;
    return mClock.untilNextStep() - spent;
}

double WindowLoop::seconds() const
{
    return double(SDL_GetPerformanceCounter() - mStarted) / mFreq;
}

int WindowLoop::close()
{
    if (mClosed) return 0;
    mClosed = true;
    int exitCode = 0;
    if (mBackend) {
        mDirector->setRenderBackend(nullptr);
        const double secs = seconds();
        const engine::SdlRenderBackend::Stats& s = mBackend->stats();
        YM_LOG_INFO("window",
                    "%.1f s, %d steps (%.1f a second), %ld frames (%.1f a second; %ld steps caught up), "
                    "drawn whole %llu, in part %llu, unchanged %llu",
                    secs, mFrameNo, secs > 0 ? mFrameNo / secs : 0.0, mDrawnFrames,
                    secs > 0 ? mDrawnFrames / secs : 0.0, mCatchUpSteps, (unsigned long long)s.full,
                    (unsigned long long)s.partial, (unsigned long long)s.unchanged);
        const double framePixels =
            std::max(1.0, double(mView->getFrameSize().width * mView->getFrameSize().height));
        const double drawn = double(std::max<uint64_t>(1, s.frames - s.unchanged));
        YM_LOG_INFO(
            "window",
            "redrawn %.0f%% of the frame a drawn frame; quads a drawn frame: %.1f stretched, %.1f copied, "
            "%.1f filled, %.1f rasterised, %.1f as triangles; %zu stretched copies in %.1f MB, device "
            "textures %.1f MB",
            100.0 * s.redrawnPixels / framePixels / drawn, double(s.stretched) / drawn,
            double(s.copies) / drawn, double(s.fills) / drawn, double(s.rastered) / drawn,
            double(s.triangleQuads) / drawn, mBackend->stretchCache().count(),
            double(mBackend->stretchCache().bytes()) / 1048576.0,
            double(mBackend->deviceBytes()) / 1048576.0);
        mBackend.reset();
        mInput.reset();
        SDL_DestroyRenderer(mRenderer);
        SDL_DestroyWindow(mWindow);
        mRenderer = nullptr;
        mWindow = nullptr;
        if (!mDriver.finish()) exitCode = 1;
    }
    return exitCode;
}

} // namespace host
