/*
 * Swaps the keyboard listener in the caller's slot for a new one that forwards key releases;
 * without a dispatcher the slot stays as it was.
 */
#include "framework/YmKeyListener.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

void YmListenToKeysForProcess(engine::EventListenerKeyboard*& slot, int priority,
                              std::function<void(engine::KeyCode)> onRelease)
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    if (slot) {
        dispatcher->removeEventListener(slot);
        // Gives back the retain of the earlier call, so repeated calls keep one listener per slot.
        slot->release();
    }
    slot = engine::EventListenerKeyboard::create();
    slot->retain(); // for the process
    slot->onKeyReleased = [onRelease = std::move(onRelease)](engine::KeyCode key, engine::Event*) {
        onRelease(key);
    };
    dispatcher->addEventListenerWithFixedPriority(slot, priority);
}
