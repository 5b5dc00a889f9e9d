#pragma once

#include <functional>

#include "engine/input/Event.h"

namespace engine {
class EventListenerKeyboard;
}

// A keyboard listener that lives for the process. `slot` holds it; a second start-up (the director was reset)
// takes it off the old dispatcher and listens once, on the dispatcher of now. `onRelease` runs on a key's
// release, as a phone's keys work: a held key does not repeat.
void YmListenToKeysForProcess(engine::EventListenerKeyboard*& slot, int priority,
                              std::function<void(engine::KeyCode)> onRelease);
