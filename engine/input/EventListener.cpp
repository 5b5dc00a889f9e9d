/*
 * Builds listeners and passes each to autorelease(), so a caller need not release it; one that
 * should live on must be retained, which registering with the dispatcher does.
 */
#include "engine/input/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerMouse* EventListenerMouse::create()
{
    auto* l = new EventListenerMouse();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback)
{
    auto* l = new EventListenerCustom();
    l->mEventName = eventName;
    // The parameter is already a copy, so moving it avoids copying its captures again.
    l->onEvent = std::move(callback);
    l->autorelease();
    return l;
}

} // namespace engine
