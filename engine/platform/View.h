#pragma once
// The render view: frame size in pixels, design resolution and policy, and the
// input entry points a host calls between frames (pixels, y down) or that
// tests call at design coordinates. It has no window of its own; a host
// subclass adds one.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Event.h"

namespace engine {

class Touch;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class View : public Ref {
public:
    static View* create(const std::string& name = "kestrafin");
    ~View() override;

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return mFrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// With FIXED_WIDTH/HEIGHT this is the design size widened to the frame's aspect.
    Size getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    /// Pixel rectangle (y down) the design area is drawn into.
    Rect getViewportRect() const { return mViewport; }
    /// Maps design coordinates (y up) to frame pixels (y down).
    AffineTransform getDesignToPixelTransform() const;
    Vec2 pixelToDesign(const Vec2& pixelYDown) const;
    Vec2 designToPixel(const Vec2& design) const;
    /// The design point a finger at `design` gives the game: through the screen's pixel and back,
    /// so a host's scripted or played touch arrives as a real one would.
    Vec2 throughPixels(const Vec2& design) const { return pixelToDesign(designToPixel(design)); }

    void setViewName(const std::string& name) { mViewName = name; }
    const std::string& getViewName() const { return mViewName; }

    // --- input from the host (pixels, y down) ----------------------------
    void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    void handleMouseDown(int button, float x, float y);
    void handleMouseUp(int button, float x, float y);
    void handleMouseMove(int button, float x, float y);
    void handleMouseScroll(float x, float y, float scrollX, float scrollY);
    void handleKey(KeyCode key, bool pressed);

    /// Sees what a host feeds the entry points above and injectTouch below, touches at the design
    /// point the game gets: a recording of play is made from it.
    struct InputObserver {
        std::function<void(EventTouch::EventCode code, intptr_t id, const Vec2& design)> onTouch;
        std::function<void(KeyCode key, bool pressed)> onKey;
    };
    void setInputObserver(InputObserver observer) { mObserver = std::move(observer); }

    // --- the same at design coordinates (tests, scripted input) ----------
    /// One finger's touch at a design point: the way a host's player, script or window hands a touch in.
    void injectTouch(EventTouch::EventCode code, intptr_t id, const Vec2& design);
    void injectMouse(EventMouse::MouseEventType type, int button, const Vec2& design);
    /// Touches currently down.
    size_t getActiveTouchCount() const { return mTouches.size(); }
    /// Cancels every touch still down, where it last was (the host lost its input: the window lost
    /// focus with a finger or the mouse button down).
    void cancelAllTouches();

    // --- host window --------------------------------------------------------
    virtual bool isOpen() const { return mOpen; }
    /// Delivers pending window events; the headless view has none.
    virtual void pollEvents() {}
    virtual void end() { mOpen = false; }
    virtual void swapBuffers() {}

protected:
    View() = default;
    void updateLayout();
    /// Pixels (y down) to design units, then dispatch; at most 16 touches per call, and at most 16
    /// held at once.
    void handleTouches(EventTouch::EventCode code, int num, intptr_t ids[], float xs[], float ys[]);
    void dispatchTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const Vec2 designs[]);
    void dispatchMouse(EventMouse::MouseEventType type, int button, const Vec2& design);

    std::string mViewName;
    Size mFrameSize;
    Size mRequestedDesign, mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::UNKNOWN;
    float mScaleX = 1.f, mScaleY = 1.f;
    Rect mViewport;
    bool mOpen = true;
    InputObserver mObserver;
    /// The small id a new touch gets: the lowest one no held touch has.
    int takeTouchId();
    void releaseTouchId(int id);

    /// Cancels the touch that went down first (there are too many down).
    void cancelOldestTouch();

    std::map<intptr_t, Touch*> mTouches; ///< retained while down
    std::deque<intptr_t> mTouchOrder;    ///< host ids of mTouches, first down first
    // Small ids, lowest free first: the ids below mNextTouchId are held, except
    // those in mFreeTouchIds; so a new touch finds its id without a scan.
    std::set<int> mFreeTouchIds;
    int mNextTouchId = 0;
};

} // namespace engine
