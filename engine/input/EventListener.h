#pragma once
// Listeners registered with the event dispatcher at a fixed priority.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Event.h"

namespace engine {

class EventDispatcher;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, MOUSE, KEYBOARD, CUSTOM };
    Type getType() const { return mType; }
    /// A disabled listener receives nothing but stays registered.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    int getFixedPriority() const { return mPriority; }
    bool isRegistered() const { return mRegistered; }

protected:
    explicit EventListener(Type type) : mType(type) {}
    friend class EventDispatcher;
    Type mType;
    bool mEnabled = true;
    bool mRegistered = false;
    int mPriority = 0;
    unsigned long long mSeq = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    /// Returning true claims the touch: its moves and end come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A swallowing listener that claims a touch hides it from later listeners.
    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool isSwallowTouches() const { return mSwallow; }
    const std::vector<Touch*>& getClaimedTouches() const { return mClaimed; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    friend class EventDispatcher;
    bool mSwallow = false;
    std::vector<Touch*> mClaimed; ///< not retained; the view owns touches until they end
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return mEventName; }
    std::function<void(EventCustom*)> onEvent;

private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string mEventName;
};

} // namespace engine
