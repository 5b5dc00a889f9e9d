#pragma once
// Per-armature named events ("start", "complete", "loopComplete", "fadeIn",
// "fadeOut", "fadeInComplete", "fadeOutComplete", "animationFrameEvent",
// "boneFrameEvent", "sound"). Listeners may add or remove listeners, replay
// the animation or remove the armature from its parent while being called.
#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"

namespace skeleton {

class Armature;

struct Event {
    EventType kind = EventType::Start;
    std::string type;                         ///< the listener name, e.g. "complete"
    Armature* armature = nullptr;             ///< valid during the call
    AnimationState* animationState = nullptr; ///< valid during the call
    std::string frameLabel;                   ///< frame events: the event's name
    std::string bone;                         ///< bone frame events
    std::string sound;                        ///< sound events

    const std::string& getType() const { return type; }
    /// Name of the clip that raised the event ("" when none).
    std::string getAnimationName() const
    {
        return animationState ? animationState->getName() : std::string();
    }
};

using EventListener = std::function<void(const Event&)>;

class EventDispatcher {
public:
    /// Returns an id for removeEventListener(int).
    int addEventListener(const std::string& type, EventListener listener);
    /// Removes every listener of the type.
    void removeEventListener(const std::string& type);
    void removeEventListener(int id);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    /// Calls the listeners of event.type in order of adding; listeners added
    /// during the call wait for the next event.
    void dispatchEvent(const Event& event);

private:
    struct Entry {
        int id;
        std::string type;
        EventListener listener;
        bool removed = false;
    };
    void sweep();

    std::vector<Entry> mEntries;
    int mNextId = 1;
    int mDepth = 0;
    bool mNeedsSweep = false;
};

} // namespace skeleton
