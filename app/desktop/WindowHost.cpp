/*
 * Runs the game in an SDL window, turning SDL events into the view's touches, mouse events and
 * keys, and real time into fixed logic steps. Each turn of the loop drains the events, asks the
 * clock how many steps are due, runs them with the frame driver's hooks around each, then sleeps
 * until the next. The display is probed before launch, and the window is made after it, since its
 * title and size come from the launched game's view. The director borrows the render backend, so
 * it must let go before that is destroyed.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Host.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/SdlRenderBackend.h"

namespace host {

namespace {

// SDL numbers the buttons left 1, middle 2, right 3, so the first three are mapped by name. The
// rest shift down by one: the first side button, 4 in SDL, becomes 3.
int mouseButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return engine::EventMouse::BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
        return engine::EventMouse::BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return engine::EventMouse::BUTTON_MIDDLE;
    default:
        return int(sdlButton) - 1;
    }
}

// Mouse presses act as finger 0; real fingers get ids from 1 up.
constexpr intptr_t kMouseTouchId = 0;

class Window {
public:
    Window(engine::Application& app, engine::View& view) : mApp(app), mView(view) {}

    void setBackground(bool background)
    {
        // Minimizing can raise more than one event (hidden and minimized, for example). This check
        // lets the app hear of each change once, so its background and foreground calls stay
        // paired.
        if (background == mBackground) return;
        mBackground = background;
        if (background) {
            engine::AudioEngine::getInstance()->pauseAll();
            mApp.applicationDidEnterBackground();
        } else {
            // The reverse of the order above: the app is told first, then its sound resumes.
            mApp.applicationWillEnterForeground();
            engine::AudioEngine::getInstance()->resumeAll();
        }
    }

    // Sends one touch point as arrays of length one: phase 0 begins, 1 moves, and any other value
    // ends it.
    void touch(int phase, intptr_t id, float x, float y)
    {
        intptr_t ids[1] = {id};
        float xs[1] = {x}, ys[1] = {y};
        if (phase == 0)
            mView.handleTouchesBegin(1, ids, xs, ys);
        else if (phase == 1)
            mView.handleTouchesMove(1, ids, xs, ys);
        else
            mView.handleTouchesEnd(1, ids, xs, ys);
    }

    /// False when the window was closed.
    bool handle(const SDL_Event& e)
    {
        const engine::Size frame = mView.getFrameSize();
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                setBackground(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                setBackground(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of finger touches; taking both would press
            // everything twice, once as finger 0 and once under the finger's own id.
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry it
            const float x = float(e.button.x), y = float(e.button.y);
            const int b = mouseButton(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mView.handleMouseDown(b, x, y);
                if (b == engine::EventMouse::BUTTON_LEFT) touch(0, kMouseTouchId, x, y);
            } else {
                mView.handleMouseUp(b, x, y);
                if (b == engine::EventMouse::BUTTON_LEFT) touch(2, kMouseTouchId, x, y);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const float x = float(e.motion.x), y = float(e.motion.y);
            // Motion counts as a drag only while the left button is down, so plain hovering
            // reaches the view as a mouse move but never as a touch.
            const bool left = (e.motion.state & SDL_BUTTON_LMASK) != 0;
            mView.handleMouseMove(left ? engine::EventMouse::BUTTON_LEFT : engine::EventMouse::BUTTON_UNSET,
                                  x, y);
            if (left) touch(1, kMouseTouchId, x, y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // The wheel event's x and y are scroll amounts, so the pointer's position has to be
            // asked for separately.
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            mView.handleMouseScroll(float(mx), float(my), float(e.wheel.x), float(e.wheel.y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const intptr_t id = intptr_t(e.tfinger.fingerId) + 1;
            // SDL gives finger positions as fractions of the window, so they are scaled to the
            // view's frame: 0.25 across a frame 800 wide is 200.
            const float x = e.tfinger.x * frame.width, y = e.tfinger.y * frame.height;
            touch(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2, id, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats its down event; dropping the repeats leaves the game one press
            // and one release.
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                mView.handleKey(engine::KeyCode::KEY_BACK, e.type == SDL_KEYDOWN);
            else if (k == SDLK_RETURN)
                mView.handleKey(engine::KeyCode::KEY_ENTER, e.type == SDL_KEYDOWN);
            else if (k == SDLK_SPACE)
                mView.handleKey(engine::KeyCode::KEY_SPACE, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
        }
        return true;
    }

private:
    engine::Application& mApp;
    engine::View& mView;
    bool mBackground = false;
};

} // namespace

// Returns -1 only before the game has been launched, when there is no usable display. From launch
// on, a failure returns 1, as does a driver that cannot finish its work; otherwise the result is
// 0.
int runWindow(engine::Application& app, const HostOptions& options, FrameDriver& frameDriver)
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
    engine::AudioEngine::getInstance()->useSdlMixer();
    if (!launch(app, options)) {
        std::fprintf(stderr, "kestrafin: the game did not start\n");
        return 1;
    }
    frameDriver.afterLaunch();
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    const engine::Size frame = view->getFrameSize();
    // The size is cut to whole pixels and kept at 1 or more, so a frame 0.5 wide still asks for a
    // window of width 1.
    SDL_Window* window =
        SDL_CreateWindow(view->getViewName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, int(frame.width)), std::max(1, int(frame.height)), SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "kestrafin: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "kestrafin: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    int exitCode = 0;
    {
        // The backend lives in this inner block so that it is gone before the renderer it draws
        // with is destroyed below.
        engine::SdlRenderBackend backend(renderer);
        Window host(app, *view);
        // Logic advances in the same fixed steps as a headless run, so a script
        // replayed by frame number does the same here; real time only decides
        // how many steps are due.
        engine::FixedStepClock clock;
        const float dt = float(clock.step());
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        int frameNo = 0;
        bool running = true;
        // A negative frame count means no limit, while 0 runs no step at all.
        while (running && (options.frames < 0 || frameNo < options.frames)) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (!host.handle(e)) running = false;
            // The game can close its own view as well, which ends the run just as closing the
            // window does.
            if (!running || !view->isOpen()) break;
            if (!director->isAnimating()) {
                // Stopped (in the background): keep the network polled, wait for events.
                director->mainLoop(0.f);
                // With a null event the wait leaves what arrived in the queue for the poll above.
                // It wakes after 100 ms at the latest, and frameNo stands still meanwhile, so
                // scripted frames are not used up.
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                clock.reset(); // waking up is not a stall to catch up on
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            int steps = clock.advance(double(now - last) / freq);
            last = now;
            // Catching up must not overrun the limit: with 100 frames asked for, 98 done and 5
            // steps due, only 2 run.
            if (options.frames >= 0) steps = std::min(steps, options.frames - frameNo);
            for (int i = 0; i < steps; ++i) {
                // Steps are 1-based for the driver, while frameNo counts those already finished.
                frameDriver.before(frameNo + 1, *view);
                // After a stall only the last step is drawn: one picture per presented frame.
                director->setRenderBackend(i + 1 == steps ? &backend : nullptr);
                director->mainLoop(dt);
                frameDriver.after();
                ++frameNo;
                if (frameDriver.finished()) running = false;
            }
            // Sleep, rounded up, until the next step is due rather than spinning.
            const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            const double wait = clock.untilNextStep() - spent;
            if (wait > 0) SDL_Delay(Uint32(std::ceil(wait * 1000.0)));
        }
        // The director still points at the backend from the last drawn step, which is destroyed at
        // the end of this block.
        director->setRenderBackend(nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (!frameDriver.finish()) exitCode = 1;
    return exitCode;
}

} // namespace host
