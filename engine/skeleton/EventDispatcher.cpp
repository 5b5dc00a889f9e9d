/*
 * Keeps listeners in one list in order of adding and calls those whose type matches an event.
 * Removal marks entries first and erases them once no dispatch is running, so listeners may change
 * the list while being called.
 */
#include "engine/skeleton/EventDispatcher.h"

#include <algorithm>

namespace skeleton {

int EventDispatcher::addEventListener(const std::string& type, EventListener listener)
{
    // Ids start at 1, so the 0 returned for an empty listener matches no entry.
    if (!listener) return 0;
    int id = mNextId++;
    mEntries.push_back(Entry{id, type, std::move(listener)});
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type)
{
    for (Entry& e : mEntries)
        if (e.type == type) e.removed = true;
    sweep();
}

void EventDispatcher::removeEventListener(int id)
{
    for (Entry& e : mEntries)
        if (e.id == id) e.removed = true;
    sweep();
}

void EventDispatcher::removeAllEventListeners()
{
    for (Entry& e : mEntries)
        e.removed = true;
    sweep();
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Entry& e) { return !e.removed && e.type == type; });
}

void EventDispatcher::sweep()
{
    // Entries are only erased outside a dispatch, so indexes stay valid while calling.
    if (mDepth > 0) {
        mNeedsSweep = true;
        return;
    }
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.removed; }),
                   mEntries.end());
    mNeedsSweep = false;
}

void EventDispatcher::dispatchEvent(const Event& event)
{
    // Fixed before the first call, so entries appended by a listener lie beyond it and are not
    // called for this event.
    const size_t count = mEntries.size();
    // Counts nested dispatches: when a listener raises another event, the inner call leaves the
    // sweep to the outermost one.
    ++mDepth;
    for (size_t i = 0; i < count && i < mEntries.size(); ++i) {
        if (mEntries[i].removed || mEntries[i].type != event.type) continue;
        // A copy: the listener may add listeners, which can move the vector.
        EventListener call = mEntries[i].listener;
        call(event);
    }
    --mDepth;
    if (mDepth == 0 && mNeedsSweep) sweep();
}

} // namespace skeleton
