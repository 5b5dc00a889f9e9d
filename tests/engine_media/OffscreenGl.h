#pragma once
// A GL renderer on SDL's offscreen video driver (through EGL where Mesa is
// installed), for tests that compare our drawing with what GL draws. Mesa's
// driver, loaded and unloaded at run time, leaves allocations the leak checker
// cannot even name, so the checker is off while one exists; our own
// allocations are checked by the software tests.
#include <SDL.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KF_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KF_LEAK_CHECKER 1
#endif
#endif
#ifdef KF_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace quads {

class OffscreenGl {
public:
    OffscreenGl(int width, int height)
    {
#ifdef KF_LEAK_CHECKER
        __lsan_disable();
#endif
        if (SDL_VideoInit("offscreen") != 0) {
            mWhy = std::string("no offscreen video: ") + SDL_GetError();
            return;
        }
        mVideo = true;
        mWindow = SDL_CreateWindow("gl", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        mRenderer = mWindow ? SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!mRenderer || SDL_GetRendererInfo(mRenderer, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE)) {
            if (mRenderer) SDL_DestroyRenderer(mRenderer);
            mRenderer = nullptr;
            mWhy = "no GL renderer";
        }
    }
    ~OffscreenGl()
    {
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mWindow) SDL_DestroyWindow(mWindow);
        if (mVideo) SDL_VideoQuit();
#ifdef KF_LEAK_CHECKER
        __lsan_enable();
#endif
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    /// Null when there is no GL renderer here; why() says what was missing.
    SDL_Renderer* renderer() const
    {
        return mRenderer;
    }
    const std::string& why() const
    {
        return mWhy;
    }

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    bool mVideo = false;
    std::string mWhy;
};

} // namespace quads
