#pragma once
// Delivers input and custom events to listeners in ascending fixed priority,
// in order of registration within one priority. Listeners are retained while registered.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Priority 0 is refused (false); so is a listener already registered.
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Safe during dispatch: the listener gets nothing more.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    /// Registers a custom listener at priority 1 and returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeCustomEventListeners(const std::string& eventName);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    void dispatchEvent(Event* event);

    /// While disabled, every dispatch is dropped.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    size_t getListenerCount() const;

private:
    void dispatchTouch(EventTouch* event);
    void sweep();
    std::vector<EventListener*> sortedOf(EventListener::Type type) const;

    std::vector<EventListener*> mListeners; ///< retained; sorted by (priority, seq)
    unsigned long long mSeq = 0;
    int mDispatching = 0;
    bool mEnabled = true;
};

} // namespace engine
