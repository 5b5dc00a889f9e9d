/*
 * Carries touch, mouse, key and named custom input from whoever creates an event to the listeners.
 * Each subclass constructor fixes the type tag in the base, and the dispatcher reads that tag to
 * choose both the listeners and the cast, so the tag must match the real class. The creator fills
 * in the payload through the setters before dispatching. Listeners then receive the same object in
 * turn, so a change made by one is seen by the next.
 */
#pragma once
// Input and custom events handed to listeners by the event dispatcher.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Touch;

class Event {
public:
    enum class Type { TOUCH, MOUSE, KEYBOARD, CUSTOM };
    explicit Event(Type type) : mType(type) {}
    virtual ~Event() = default;
    Type getType() const { return mType; }
    /// Later listeners do not see this event.
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }

private:
    Type mType;
    // Nothing sets this back to false, so an event object that was stopped once reaches at most
    // one listener if it is dispatched again.
    bool mStopped = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode code) : Event(Type::TOUCH), mCode(code) {}
    EventCode getEventCode() const { return mCode; }
    /// Not owned; valid during dispatch.
    const std::vector<Touch*>& getTouches() const { return mTouches; }
    // Taken by value and moved in, so a caller can hand over a temporary list without copying it;
    // only the pointers are stored and no touch is retained.
    void setTouches(std::vector<Touch*> touches) { mTouches = std::move(touches); }

private:
    EventCode mCode;
    std::vector<Touch*> mTouches;
};

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    // Unscoped, so a button converts to the int that setMouseButton() takes; getMouseButton()
    // gives -1 until a button has been set.
    enum MouseButton { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2 };
    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), mMouseType(type) {}
    MouseEventType getMouseEventType() const { return mMouseType; }
    /// Design units, y up.
    Vec2 getLocation() const { return mLocation; }
    float getCursorX() const { return mLocation.x; }
    float getCursorY() const { return mLocation.y; }
    void setCursorPosition(float x, float y) { mLocation = Vec2(x, y); }
    int getMouseButton() const { return mButton; }
    void setMouseButton(int button) { mButton = button; }
    float getScrollX() const { return mScrollX; }
    float getScrollY() const { return mScrollY; }
    void setScrollData(float x, float y)
    {
        mScrollX = x;
        mScrollY = y;
    }

private:
    MouseEventType mMouseType;
    Vec2 mLocation;
    int mButton = BUTTON_UNSET;
    float mScrollX = 0, mScrollY = 0;
};

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_ESCAPE,
    KEY_ENTER,
    KEY_SPACE,
    KEY_BACKSPACE,
    KEY_TAB,
    KEY_MENU,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_0,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    KEY_A,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), mKeyCode(code), mPressed(pressed) {}
    KeyCode getKeyCode() const { return mKeyCode; }
    bool isPressed() const { return mPressed; }

private:
    KeyCode mKeyCode;
    // True for a press, false for a release; the dispatcher picks onKeyPressed or onKeyReleased by
    // it.
    bool mPressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), mName(std::move(name)) {}
    const std::string& getEventName() const { return mName; }
    /// Not owned.
    void* getUserData() const { return mUserData; }
    void setUserData(void* data) { mUserData = data; }

private:
    std::string mName;
    void* mUserData = nullptr;
};

} // namespace engine
