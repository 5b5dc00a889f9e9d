/*
 * Fits a design area into a pixel frame and turns host input into events at design coordinates.
 * Each change of frame or design size recomputes scale and viewport, from which the
 * design-to-pixel transform is built; its inverse maps incoming positions back. Touches are
 * tracked by host id from begin to end or cancel, each with a small reusable id, and every batch
 * goes out as one event. The touch map, the order list and the id pool change together, before
 * listeners run.
 */
#include "engine/platform/View.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Services.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {

View* View::create(const std::string& name)
{
    auto* view = new View();
    view->mViewName = name;
    view->autorelease();
    return view;
}

// Drops the reference the map holds on each touch still down; listeners get no cancel for them.
View::~View()
{
    for (auto& entry : mTouches)
        entry.second->release();
}

void View::setFrameSize(float width, float height)
{
    mFrameSize = Size(width, height);
    updateLayout();
}

// A size that is not positive is ignored and the earlier design and policy stay. Frame and design
// may be set in either order, since both lead to a full recompute.
void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) return;
    mRequestedDesign = Size(width, height);
    mPolicy = policy;
    updateLayout();
}

void View::updateLayout()
{
    // Starts again from the requested size, because the fixed policies overwrite one side of
    // mDesignSize and repeated resizes would otherwise build on the last result.
    mDesignSize = mRequestedDesign;
    if (mRequestedDesign.width <= 0 || mRequestedDesign.height <= 0 || mFrameSize.width <= 0 ||
        mFrameSize.height <= 0) {
        // Until both sizes are known, one design unit is one pixel and the viewport is the whole
        // frame.
        mScaleX = mScaleY = 1.f;
        if (mDesignSize.width <= 0) mDesignSize = mFrameSize;
        mViewport = Rect(0, 0, mFrameSize.width, mFrameSize.height);
        return;
    }
    float sx = mFrameSize.width / mRequestedDesign.width;
    float sy = mFrameSize.height / mRequestedDesign.height;
    switch (mPolicy) {
    // Keeps the two scales apart, so the picture fills the frame and may be stretched.
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::NO_BORDER:
        // The larger scale covers the frame and crops the rest. A 960x640 design in a 1920x1080
        // frame has scales 2 and 1.6875; taking 2 gives a 1920x1280 viewport.
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::SHOW_ALL:
    case ResolutionPolicy::UNKNOWN:
        // The smaller scale shows the whole design. In the same frame 1.6875 gives a viewport 1620
        // wide, with a bar of 150 pixels on each side.
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        // Height decides the scale and the design width follows the frame: 1920 / 1.6875 is about
        // 1138 units instead of 960.
        sx = sy;
        mDesignSize.width = mFrameSize.width / sx;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        mDesignSize.height = mFrameSize.height / sy;
        break;
    }
    mScaleX = sx;
    mScaleY = sy;
    float w = mDesignSize.width * sx, h = mDesignSize.height * sy;
    // Centres the viewport. With NO_BORDER the origin can be negative: (1080 - 1280) / 2 = -100.
    mViewport = Rect((mFrameSize.width - w) * 0.5f, (mFrameSize.height - h) * 0.5f, w, h);
}

Size View::getVisibleSize() const
{
    // Only NO_BORDER crops the design, so only there does the visible part differ from it: 1920 /
    // 2 by 1080 / 2 is 960x540 of the 960x640 units.
    if (mPolicy == ResolutionPolicy::NO_BORDER && mScaleX > 0 && mScaleY > 0)
        return Size(mFrameSize.width / mScaleX, mFrameSize.height / mScaleY);
    return mDesignSize;
}

Vec2 View::getVisibleOrigin() const
{
    if (mPolicy == ResolutionPolicy::NO_BORDER && mScaleX > 0 && mScaleY > 0) {
        Size visible = getVisibleSize();
        // The crop is equal on opposite sides: (640 - 540) / 2 puts the lowest visible row at y =
        // 50.
        return Vec2((mDesignSize.width - visible.width) * 0.5f, (mDesignSize.height - visible.height) * 0.5f);
    }
    return Vec2();
}

AffineTransform View::getDesignToPixelTransform() const
{
    // Design y up -> pixel y down, into the viewport (which may be letterboxed).
    float bottom = mViewport.origin.y + mViewport.size.height;
    // Design y = 0 lands on the viewport's bottom edge and the negative scale runs upwards. With
    // the 150 pixel bars, (0, 0) maps to (150, 1080) and (960, 640) to (1770, 0).
    return {mScaleX, 0, 0, -mScaleY, mViewport.origin.x, bottom};
}

// The result is not clamped: a pixel in a letterbox bar gives a point outside the design area,
// such as a negative x.
Vec2 View::pixelToDesign(const Vec2& pixelYDown) const
{
    return getDesignToPixelTransform().inverse().apply(pixelYDown);
}

Vec2 View::designToPixel(const Vec2& design) const
{
    return getDesignToPixelTransform().apply(design);
}

// --- touches -----------------------------------------------------------------

int View::takeTouchId()
{
    if (mFreeTouchIds.empty()) return mNextTouchId++;
    int id = *mFreeTouchIds.begin();
    mFreeTouchIds.erase(mFreeTouchIds.begin());
    return id;
}

// With ids 0 to 2 held, releasing 1 only adds it to the free set. Releasing 2 then takes both 2
// and 1 back out and lowers mNextTouchId to 1.
void View::releaseTouchId(int id)
{
    mFreeTouchIds.insert(id);
    // Keep every free id below mNextTouchId: the free set stays as small as the gaps.
    while (!mFreeTouchIds.empty() && *mFreeTouchIds.rbegin() == mNextTouchId - 1) {
        mFreeTouchIds.erase(std::prev(mFreeTouchIds.end()));
        --mNextTouchId;
    }
}

namespace {
// Bounds both the touches held at once and the array handleTouches fills on the stack.
constexpr int kMaxTouches = 16;
} // namespace

// Needs at least one touch down. The touch leaves the map and gives back its id before the event,
// so the touch about to begin can take that id; its reference is dropped only after listeners have
// seen it.
void View::cancelOldestTouch()
{
    const intptr_t hostId = mTouchOrder.front();
    auto it = mTouches.find(hostId);
    Touch* touch = it->second;
    mTouches.erase(it);
    mTouchOrder.pop_front();
    releaseTouchId(touch->getID());
    EventTouch event(EventTouch::EventCode::CANCELLED);
    event.setTouches({touch});
    services::eventDispatcher()->dispatchEvent(&event);
    touch->release();
}

// Touches that are skipped are left out of the event, and a batch with none left sends no event.
void View::dispatchTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const Vec2 designs[])
{
    std::vector<Touch*> touches;
    std::vector<Touch*> ended;
    for (int i = 0; i < num; ++i) {
        intptr_t hostId = ids[i];
        auto it = mTouches.find(hostId);
        if (code == EventTouch::EventCode::BEGAN) {
            if (it != mTouches.end()) continue; // already down: a repeated begin is ignored
            // More fingers down than a screen reports means some ends were lost (a dropped
            // event, a host that never sends them): the finger down longest is cancelled,
            // so what is held for touches stays bounded however long the input runs.
            if (mTouches.size() >= static_cast<size_t>(kMaxTouches)) cancelOldestTouch();
            // Small ids, lowest free first: the first finger is 0, the second 1, ...
            auto* touch = new Touch();
            touch->setTouchInfo(takeTouchId(), designs[i]);
            // The map takes over the reference from new; it is released when the touch ends, is
            // cancelled, or the view goes.
            mTouches[hostId] = touch;
            mTouchOrder.push_back(hostId);
            touches.push_back(touch);
        } else {
            if (it == mTouches.end()) continue; // never began (or already ended)
            Touch* touch = it->second;
            touch->moveTo(designs[i]);
            touches.push_back(touch);
            // ENDED and CANCELLED both stop the tracking now, so a listener asking for the active
            // count no longer finds these touches.
            if (code != EventTouch::EventCode::MOVED) {
                ended.push_back(touch);
                mTouches.erase(it);
                mTouchOrder.erase(std::find(mTouchOrder.begin(), mTouchOrder.end(), hostId));
                releaseTouchId(touch->getID());
            }
        }
    }
    if (!touches.empty()) {
        EventTouch event(code);
        event.setTouches(touches);
        services::eventDispatcher()->dispatchEvent(&event);
    }
    // Released after the dispatch, since the event's touches must outlive it and the map no longer
    // holds them.
    for (Touch* t : ended)
        t->release();
}

// Touches past the sixteenth in one call are dropped. The observer runs before the dispatch and
// also hears of touches that are then ignored, such as a repeated begin.
void View::handleTouches(EventTouch::EventCode code, int num, intptr_t ids[], float xs[], float ys[])
{
    num = std::min(num, kMaxTouches);
    Vec2 designs[kMaxTouches];
    for (int i = 0; i < num; ++i) {
        designs[i] = pixelToDesign(Vec2(xs[i], ys[i]));
        if (mObserver.onTouch) mObserver.onTouch(code, ids[i], designs[i]);
    }
    dispatchTouches(code, num, ids, designs);
}

void View::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouches(EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}

void View::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouches(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void View::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void View::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void View::cancelAllTouches()
{
    // Ids and positions are copied first, because dispatchTouches erases from mTouches and would
    // break a loop over it. Going there directly also means the input observer is not told of
    // these cancels.
    std::vector<intptr_t> ids;
    std::vector<Vec2> designs;
    for (const auto& entry : mTouches) {
        ids.push_back(entry.first);
        designs.push_back(entry.second->getLocation());
    }
    if (!ids.empty())
        dispatchTouches(EventTouch::EventCode::CANCELLED, int(ids.size()), ids.data(), designs.data());
}

// The point is already in design units, so no pixel mapping is applied.
void View::injectTouch(EventTouch::EventCode code, intptr_t id, const Vec2& design)
{
    if (mObserver.onTouch) mObserver.onTouch(code, id, design);
    dispatchTouches(code, 1, &id, &design);
}

// --- mouse and keys ----------------------------------------------------------

void View::dispatchMouse(EventMouse::MouseEventType type, int button, const Vec2& design)
{
    // The event lives on the stack and is gone once the dispatch returns, so a listener must not
    // keep its address.
    EventMouse event(type);
    event.setMouseButton(button);
    event.setCursorPosition(design.x, design.y);
    services::eventDispatcher()->dispatchEvent(&event);
}

void View::handleMouseDown(int button, float x, float y)
{
    dispatchMouse(EventMouse::MouseEventType::MOUSE_DOWN, button, pixelToDesign(Vec2(x, y)));
}

void View::handleMouseUp(int button, float x, float y)
{
    dispatchMouse(EventMouse::MouseEventType::MOUSE_UP, button, pixelToDesign(Vec2(x, y)));
}

void View::handleMouseMove(int button, float x, float y)
{
    dispatchMouse(EventMouse::MouseEventType::MOUSE_MOVE, button, pixelToDesign(Vec2(x, y)));
}

void View::handleMouseScroll(float x, float y, float scrollX, float scrollY)
{
    // Built here because dispatchMouse carries a button but no scroll amounts. The amounts are
    // passed on as given; only the cursor is mapped to design units.
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
    Vec2 design = pixelToDesign(Vec2(x, y));
    event.setCursorPosition(design.x, design.y);
    event.setScrollData(scrollX, scrollY);
    services::eventDispatcher()->dispatchEvent(&event);
}

void View::injectMouse(EventMouse::MouseEventType type, int button, const Vec2& design)
{
    dispatchMouse(type, button, design);
}

void View::handleKey(KeyCode key, bool pressed)
{
    // The observer sees the key before any listener can act on it.
    if (mObserver.onKey) mObserver.onKey(key, pressed);
    EventKeyboard event(key, pressed);
    services::eventDispatcher()->dispatchEvent(&event);
}

} // namespace engine
