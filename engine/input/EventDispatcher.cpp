/*
 * Keeps one list of retained listeners sorted by priority and sequence number, and walks a
 * filtered snapshot of it for each event. Callbacks may add or remove listeners or dispatch
 * further events, so removal only clears mRegistered while mDispatching is above zero, and the
 * outermost dispatch sweeps the list at its end. Touches take their own path: a listener must
 * claim a touch when it begins to be given its later moves and its end.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace engine {

// Listeners removed while an event is being delivered are only unregistered;
// sweep() drops them once the outermost dispatch returns.

EventDispatcher::EventDispatcher() = default;

// Listeners that others still retain outlive the dispatcher, so each is marked unregistered before
// its reference is given up.
EventDispatcher::~EventDispatcher()
{
    for (EventListener* l : mListeners) {
        l->mRegistered = false;
        l->release();
    }
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // mRegistered also guards against a second entry for the same listener, which would deliver
    // each event to it twice.
    if (!listener || priority == 0 || listener->mRegistered) return false;
    // A listener removed during this dispatch may still sit in the list: drop it first.
    listener->retain();
    // The old entry must go before the priority and sequence change below, or the list would no
    // longer be sorted when it is searched. The retain() above keeps the listener alive through
    // this release(), and the new entry takes over that reference.
    auto stale = std::find(mListeners.begin(), mListeners.end(), listener);
    if (stale != mListeners.end()) {
        mListeners.erase(stale);
        listener->release();
    }
    listener->mRegistered = true;
    listener->mPriority = priority;
    listener->mSeq = mSeq++;
    // Finds the first entry that sorts after the new one. With entries (-1, seq 4), (1, seq 0) and
    // (2, seq 3), a listener of priority 1 and seq 5 goes between the last two.
    auto pos = std::upper_bound(
        mListeners.begin(), mListeners.end(), listener, [](const EventListener* a, const EventListener* b) {
            return a->mPriority < b->mPriority || (a->mPriority == b->mPriority && a->mSeq < b->mSeq);
        });
    mListeners.insert(pos, listener);
    return true;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->mRegistered) return;
    listener->mRegistered = false;
    // Claims end with the registration, so a listener added again later does not receive moves of
    // a touch it claimed before.
    if (listener->mType == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->mClaimed.clear();
    if (mDispatching == 0) sweep();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    // Iterates over a copy because removeEventListener() may sweep at once, which shrinks
    // mListeners during the loop.
    for (EventListener* l : std::vector<EventListener*>(mListeners))
        if (l->mType == type) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners()
{
    for (EventListener* l : std::vector<EventListener*>(mListeners))
        removeEventListener(l);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // create() returns an autoreleased listener; the reference taken here is what keeps it alive
    // for the caller.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    for (EventListener* l : std::vector<EventListener*>(mListeners))
        if (l->mType == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName)
            removeEventListener(l);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on the stack and delivery is synchronous, so listeners must not keep the
    // pointer after their callback returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

size_t EventDispatcher::getListenerCount() const
{
    // Entries removed during a dispatch may still wait for sweep(), so the list size alone could
    // be too high.
    return static_cast<size_t>(std::count_if(mListeners.begin(), mListeners.end(),
                                             [](const EventListener* l) { return l->mRegistered; }));
}

// Filtering keeps the list order, so the result is already sorted. It takes no references; the
// entries stay alive because mListeners holds them until the sweep.
std::vector<EventListener*> EventDispatcher::sortedOf(EventListener::Type type) const
{
    std::vector<EventListener*> out;
    for (EventListener* l : mListeners)
        if (l->mType == type && l->mRegistered) out.push_back(l);
    return out;
}

void EventDispatcher::sweep()
{
    // Unlink first, release after: a listener's captures may hold a node whose
    // destructor comes back here.
    std::vector<EventListener*> dead;
    size_t out = 0;
    // Compacts in place without changing the order: from A, removed B, C the list becomes A, C
    // with out at 2, and dead holds B.
    for (EventListener* l : mListeners) {
        if (l->mRegistered) {
            mListeners[out++] = l;
        } else {
            dead.push_back(l);
        }
    }
    mListeners.resize(out);
    for (EventListener* l : dead)
        l->release();
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!mEnabled || !event) return;
    // Counts nested dispatches. An event sent from a callback raises this to 2 and brings it back
    // to 1, so only the outer call sweeps while no loop is using the entries.
    ++mDispatching;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouch(static_cast<EventTouch*>(event));
    } else {
        EventListener::Type type = EventListener::Type::CUSTOM;
        if (event->getType() == Event::Type::MOUSE) type = EventListener::Type::MOUSE;
        if (event->getType() == Event::Type::KEYBOARD) type = EventListener::Type::KEYBOARD;
        // The list is retained by the dispatcher until sweep(), which waits for us.
        for (EventListener* l : sortedOf(type)) {
            // The snapshot is older than the callbacks already run, so both flags are checked
            // again for each listener. One newly added by a callback is not in the snapshot and
            // first hears the next event.
            if (!l->mRegistered || !l->mEnabled) continue;
            switch (event->getType()) {
            case Event::Type::MOUSE: {
                auto* m = static_cast<EventListenerMouse*>(l);
                auto* e = static_cast<EventMouse*>(event);
                switch (e->getMouseEventType()) {
                case EventMouse::MouseEventType::MOUSE_DOWN:
                    if (m->onMouseDown) m->onMouseDown(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_UP:
                    if (m->onMouseUp) m->onMouseUp(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_MOVE:
                    if (m->onMouseMove) m->onMouseMove(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_SCROLL:
                    if (m->onMouseScroll) m->onMouseScroll(e);
                    break;
                }
                break;
            }
            case Event::Type::KEYBOARD: {
                auto* k = static_cast<EventListenerKeyboard*>(l);
                auto* e = static_cast<EventKeyboard*>(event);
                if (e->isPressed()) {
                    if (k->onKeyPressed) k->onKeyPressed(e->getKeyCode(), e);
                } else if (k->onKeyReleased) {
                    k->onKeyReleased(e->getKeyCode(), e);
                }
                break;
            }
            case Event::Type::CUSTOM: {
                auto* c = static_cast<EventListenerCustom*>(l);
                auto* e = static_cast<EventCustom*>(event);
                // All custom listeners share one type, so the name decides here which of them are
                // called.
                if (c->getEventName() == e->getEventName() && c->onEvent) c->onEvent(e);
                break;
            }
            case Event::Type::TOUCH:
                break;
            }
            if (event->isStopped()) break;
        }
    }
    if (--mDispatching == 0) sweep();
}

void EventDispatcher::dispatchTouch(EventTouch* event)
{
    std::vector<EventListener*> listeners = sortedOf(EventListener::Type::TOUCH_ONE_BY_ONE);
    const EventTouch::EventCode code = event->getEventCode();
    // Each touch makes its own pass over the listeners, so two fingers in one event can be claimed
    // by different listeners.
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->mRegistered || !l->mEnabled) continue;
            if (code == EventTouch::EventCode::BEGAN) {
                bool claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
                // The callback may have removed its own listener, which cleared mClaimed;
                // recording the touch now would bring back a claim that removal had ended.
                if (claimed && l->mRegistered) {
                    if (std::find(l->mClaimed.begin(), l->mClaimed.end(), touch) == l->mClaimed.end())
                        l->mClaimed.push_back(touch);
                }
                // Leaves only the inner loop: if the first listener swallows touch 1, later
                // listeners miss it but are still offered touch 2. Swallowing holds even if the
                // listener has just removed itself.
                if (claimed && l->mSwallow) break;
            } else {
                auto it = std::find(l->mClaimed.begin(), l->mClaimed.end(), touch);
                if (it == l->mClaimed.end()) continue;
                // Erased before the callback, since a callback that removes the listener clears
                // mClaimed and would leave the iterator invalid. A move keeps the claim for the
                // events that follow.
                if (code != EventTouch::EventCode::MOVED) l->mClaimed.erase(it);
                switch (code) {
                case EventTouch::EventCode::MOVED:
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (l->onTouchEnded) l->onTouchEnded(touch, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (l->onTouchCancelled) l->onTouchCancelled(touch, event);
                    break;
                case EventTouch::EventCode::BEGAN:
                    break;
                }
                if (l->mSwallow) break;
            }
            if (event->isStopped()) break;
        }
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            // The view frees the touch after this event: no listener may keep it, even one
            // skipped above (disabled, swallowed or stopped), or a later touch at the same
            // address would look claimed.
            for (EventListener* base : mListeners) {
                if (base->mType != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(base)->mClaimed;
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
            }
        }
        if (event->isStopped()) break;
    }
}

} // namespace engine
