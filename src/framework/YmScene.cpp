/*
 * Keeps a scene's listening components and colliders, and delivers named messages to the
 * listeners. The variadic senders wrap their arguments in a va_list and pass it to the Valist
 * versions, which give each listener they call its own copy. A handler may add or remove listeners
 * during a delivery; mListenerChanges reveals this, and then a broadcast rescans the list while a
 * targeted send ends. Both lists hold one reference per entry, given back on removal or in the
 * destructor.
 */
#include "framework/YmScene.h"

#include <algorithm>
#include <memory>

#include "framework/YmCollider.h"
#include "framework/YmComponent.h"

using engine::Node;
using engine::RefPtr;

YmScene* YmScene::create()
{
    // The unique_ptr deletes the scene if init() fails; after autorelease() the pool owns that
    // reference, so the pointer must let go without deleting.
    std::unique_ptr<YmScene> scene(new YmScene());
    if (!scene->init()) return nullptr;
    scene->autorelease();
    return scene.release();
}

YmScene::~YmScene()
{
    // Empty the lists before releasing: a released component may be detached
    // and try to leave a list on its way out.
    std::vector<YmComponent*> listeners;
    listeners.swap(mListeners);
    std::vector<YmCollider*> colliders;
    colliders.swap(mColliders);
    for (YmComponent* c : listeners)
        c->release();
    for (YmCollider* c : colliders)
        c->release();
}

void YmScene::addListenComponent(YmComponent* component)
{
    if (!component || isListening(component)) return;
    component->retain();
    mListeners.push_back(component);
    ++mListenerChanges;
}

void YmScene::removeListenComponent(YmComponent* component)
{
    auto it = std::find(mListeners.begin(), mListeners.end(), component);
    if (it == mListeners.end()) return;
    // Erased and counted before release(), which may destroy the component; a null or unlisted
    // pointer has already returned.
    mListeners.erase(it);
    ++mListenerChanges;
    component->release();
}

bool YmScene::isListening(const YmComponent* component) const
{
    return std::find(mListeners.begin(), mListeners.end(), component) != mListeners.end();
}

// name is a C string because va_start must not be given a parameter of reference type.
void YmScene::sendMessageToAllVa(const char* name, ...)
{
    va_list args;
    va_start(args, name);
    sendMessageToAllValist(name, args);
    va_end(args);
}

void YmScene::sendMessageToNodeVa(Node* node, const char* name, ...)
{
    va_list args;
    va_start(args, name);
    sendMessageToNodeValist(node, name, args);
    va_end(args);
}

void YmScene::sendMessageToComponentVa(const char* component, const char* name, ...)
{
    va_list args;
    va_start(args, name);
    sendMessageToComponentValist(component, name, args);
    va_end(args);
}

void YmScene::sendMessageToAllValist(const std::string& name, va_list args)
{
    RefPtr<YmScene> keepScene(this); // a handler may switch screens
    const unsigned long long start = mListenerChanges;
    // Held until the delivery ends, so a handler that tears its dialog down
    // frees nothing that the walk still compares against.
    std::vector<RefPtr<YmComponent>> delivered;
    size_t i = 0;
    while (i < mListeners.size()) {
        YmComponent* listener = mListeners[i];
        bool seen = false;
        // With A, B, C listening, B's handler removing A leaves B, C: the rescan from 0 skips B as
        // delivered and reaches C, which index 2 would have missed.
        for (const auto& d : delivered)
            if (d.get() == listener) {
                seen = true;
                break;
            }
        if (seen) {
            ++i;
            continue;
        }
        delivered.emplace_back(listener);
        // Reading a va_list uses it up, so each listener needs a fresh copy.
        va_list copy;
        va_copy(copy, args);
        listener->SendMessageValist(name, copy);
        va_end(copy);
        // Once the list has changed, every later delivery walks it again from the top.
        i = (mListenerChanges != start) ? 0 : i + 1;
    }
}

namespace {

// changes refers to the scene's live counter; a copy would never differ from start. The fixed end
// stays valid because the loop returns as soon as the list has changed.
template <class Match>
void DeliverTargeted(const std::vector<YmComponent*>& listeners, const unsigned long long& changes,
                     const std::string& name, va_list args, Match match)
{
    const unsigned long long start = changes;
    const size_t end = listeners.size();
    for (size_t i = 0; i < end; ++i) {
        YmComponent* listener = listeners[i];
        if (!match(listener)) continue;
        RefPtr<YmComponent> keep(listener);
        va_list copy;
        va_copy(copy, args);
        listener->SendMessageValist(name, copy);
        va_end(copy);
        if (changes != start) return;
    }
}

} // namespace

void YmScene::sendMessageToNodeValist(Node* node, const std::string& name, va_list args)
{
    // A null node would otherwise match any component whose getOwner() is null.
    if (!node) return;
    RefPtr<YmScene> keepScene(this);
    DeliverTargeted(mListeners, mListenerChanges, name, args,
                    [node](YmComponent* c) { return c->getOwner() == node; });
}

void YmScene::sendMessageToComponentValist(const std::string& component, const std::string& name,
                                           va_list args)
{
    RefPtr<YmScene> keepScene(this);
    DeliverTargeted(mListeners, mListenerChanges, name, args,
                    [&component](YmComponent* c) { return c->getName() == component; });
}

Node* YmScene::findNode(const std::string& path, Node* start)
{
    Node* from = start ? start : this;
    return from->getChildByPath(path);
}

void YmScene::addCollider(YmCollider* collider)
{
    if (!collider || std::find(mColliders.begin(), mColliders.end(), collider) != mColliders.end()) return;
    // Finds the first lower entry: adding z 3 to 5, 3, 1 inserts it after the equal 3 and before
    // the 1. Order is set only here, so a later change of mZOrder doesn't move the entry.
    auto at = std::find_if(mColliders.begin(), mColliders.end(),
                           [collider](YmCollider* c) { return c->mZOrder < collider->mZOrder; });
    collider->retain();
    mColliders.insert(at, collider);
}

void YmScene::removeCollider(YmCollider* collider)
{
    auto it = std::find(mColliders.begin(), mColliders.end(), collider);
    if (it == mColliders.end()) return;
    mColliders.erase(it);
    collider->release();
}

YmCollider* YmScene::getFirstCollider(const engine::Vec2& point) const
{
    // The list runs from high to low z, so the first hit is the topmost of overlapping colliders.
    for (YmCollider* c : mColliders)
        if (c->CotainsPoint(point)) return c;
    return nullptr;
}
