#pragma once
// The window's SDL events turned into what the game expects of a phone: the
// mouse is finger 0 and real fingers are touches 1 and up (multi-touch), Escape
// is the back key, M turns music and sound off and on, losing focus or being minimised goes to the background
// and coming back resumes. A touch lasts at least one frame: the game reads touches as per-frame flags, so a
// tap whose press and release arrive between the same two frames (a touchpad's tap-to-click) is released
// after the next frame. Header-only so the tests can feed it events without a window.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"

namespace host {

/// What the window loop must do after an event, beyond what the game was told.
enum class WindowAction {
    None,
    Quit,             ///< the window was closed
    ToggleFullscreen, ///< F11 or Alt+Enter
    Resized,          ///< the drawable size changed: set the frame size, redraw whole
    Redraw,           ///< the window was uncovered: its picture must be shown again
};

/// The mouse acts as this touch; finger ids are shifted past it.
constexpr intptr_t kMouseTouchId = 0;

class WindowInput {
public:
    WindowInput(engine::Application& app, engine::View& view) : mApp(app), mView(view) {}

    /// Renderer pixels per window point, for mouse positions (1 unless the window is high-DPI).
    void setPointScale(float sx, float sy)
    {
        mPointX = sx;
        mPointY = sy;
    }

    bool inBackground() const { return mBackground; }

    /// The game's own background path: the frame loop stops and the music pauses, as on a phone.
    void setBackground(bool background)
    {
        if (background == mBackground) return;
        mBackground = background;
        if (background) {
            // A finger (or the held mouse button) is not coming back up while we are away.
            releaseHeld();
            mView.cancelAllTouches();
            engine::AudioEngine::getInstance()->pauseAll();
            mApp.applicationDidEnterBackground();
        } else {
            mApp.applicationWillEnterForeground();
            engine::AudioEngine::getInstance()->resumeAll();
        }
    }

    /// A frame has run: the touches that began before it may end, and ends held back are delivered.
    void frameDone()
    {
        mFresh.clear();
        releaseHeld();
    }

    WindowAction handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_QUIT:
            return WindowAction::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT:
            return windowEvent(e.window.event);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry it
            const float x = float(e.button.x) * mPointX, y = float(e.button.y) * mPointY;
            const int b = mouseButton(e.button.button);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const bool left = b == engine::EventMouse::BUTTON_LEFT;
            if (left && !down && fresh(kMouseTouchId)) {
                mHeld.push_back({kMouseTouchId, x, y, true});
                break;
            }
            if (down) {
                if (left) endHeld(kMouseTouchId);
                mView.handleMouseDown(b, x, y);
            } else {
                mView.handleMouseUp(b, x, y);
            }
            if (left) touch(down ? 0 : 2, kMouseTouchId, x, y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const float x = float(e.motion.x) * mPointX, y = float(e.motion.y) * mPointY;
            const bool left = (e.motion.state & SDL_BUTTON_LMASK) != 0;
            mView.handleMouseMove(left ? engine::EventMouse::BUTTON_LEFT : engine::EventMouse::BUTTON_UNSET,
                                  x, y);
            if (left) touch(1, kMouseTouchId, x, y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            mView.handleMouseScroll(float(mx) * mPointX, float(my) * mPointY, float(e.wheel.x),
                                    float(e.wheel.y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised to the window; each finger keeps its own id while it is down.
            const engine::Size frame = mView.getFrameSize();
            const intptr_t id = intptr_t(e.tfinger.fingerId) + 1;
            const float x = e.tfinger.x * frame.width, y = e.tfinger.y * frame.height;
            if (e.type == SDL_FINGERUP && fresh(id)) {
                mHeld.push_back({id, x, y, false});
                break;
            }
            if (e.type == SDL_FINGERDOWN) endHeld(id);
            touch(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2, id, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return key(e.key);
        default:
            break;
        }
        return WindowAction::None;
    }

private:
    static int mouseButton(Uint8 sdlButton)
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

    WindowAction windowEvent(Uint8 event)
    {
        switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setBackground(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowAction::Resized;
        case SDL_WINDOWEVENT_EXPOSED:
            return WindowAction::Redraw;
        default:
            break;
        }
        return WindowAction::None;
    }

    WindowAction key(const SDL_KeyboardEvent& k)
    {
        if (k.repeat) return WindowAction::None;
        const bool down = k.type == SDL_KEYDOWN;
        const SDL_Keycode sym = k.keysym.sym;
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (sym == SDLK_F11 || (enter && (k.keysym.mod & KMOD_ALT))) {
            // Alt+Enter is the window's, not the game's Enter.
            return down ? WindowAction::ToggleFullscreen : WindowAction::None;
        }
        if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK)
            mView.handleKey(engine::KeyCode::KEY_BACK, down);
        else if (enter)
            mView.handleKey(engine::KeyCode::KEY_ENTER, down);
        else if (sym == SDLK_SPACE)
            mView.handleKey(engine::KeyCode::KEY_SPACE, down);
        else if (sym == SDLK_m && !(k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
            mView.handleKey(engine::KeyCode::KEY_M, down); // music and sound on or off
        return WindowAction::None;
    }

    struct HeldEnd {
        intptr_t id;
        float x, y;
        bool mouse; ///< the left button's release comes with it
    };

    bool fresh(intptr_t id) const { return std::find(mFresh.begin(), mFresh.end(), id) != mFresh.end(); }

    void deliver(const HeldEnd& h)
    {
        if (h.mouse) mView.handleMouseUp(engine::EventMouse::BUTTON_LEFT, h.x, h.y);
        touch(2, h.id, h.x, h.y);
    }

    void releaseHeld()
    {
        std::vector<HeldEnd> held;
        held.swap(mHeld);
        for (const HeldEnd& h : held)
            deliver(h);
    }

    /// The same finger comes down again before its held end went out: that end goes first.
    void endHeld(intptr_t id)
    {
        for (size_t i = 0; i < mHeld.size(); ++i)
            if (mHeld[i].id == id) {
                const HeldEnd h = mHeld[i];
                mHeld.erase(mHeld.begin() + long(i));
                deliver(h);
                return;
            }
    }

    void touch(int phase, intptr_t id, float x, float y)
    {
        if (phase == 0) mFresh.push_back(id);
        const engine::EventTouch::EventCode code = phase == 0   ? engine::EventTouch::EventCode::BEGAN
                                                   : phase == 1 ? engine::EventTouch::EventCode::MOVED
                                                                : engine::EventTouch::EventCode::ENDED;
        mView.injectTouch(code, id, mView.pixelToDesign(engine::Vec2(x, y)));
    }

    engine::Application& mApp;
    engine::View& mView;
    bool mBackground = false;
    float mPointX = 1.f, mPointY = 1.f;
    std::vector<intptr_t> mFresh; ///< touches that began since the last frame
    std::vector<HeldEnd> mHeld;   ///< their ends, held back until a frame has seen them down
};

} // namespace host
