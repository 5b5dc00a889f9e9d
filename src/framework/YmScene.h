#pragma once
// The scene every screen uses: its main layer, the message bus (listener list)
// and the hit-test list of colliders.
#include <cstdarg>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "framework/MessageBinder.h"

class YmComponent;
class YmCollider;

class YmScene : public engine::Scene {
public:
    static YmScene* create();
    ~YmScene() override;

    /// Listener list: joining order, no duplicates, each entry retained.
    void addListenComponent(YmComponent* component);
    void removeListenComponent(YmComponent* component);
    bool isListening(const YmComponent* component) const;
    const std::vector<YmComponent*>& getListeners() const { return mListeners; }

    // Senders: arguments travel as a C variable list (ints, node pointers, C strings).
    /// Every listener gets it once, including those that join during the delivery.
    template <class... A> void sendMessageToAll(const std::string& name, A... a)
    {
        static_assert(YmMessageArgsOk<A...>, "message arguments are ints, pointers or C strings");
        sendMessageToAllVa(name.c_str(), a...);
    }
    /// Listeners owned by node; stops as soon as a handler changes the list.
    template <class... A> void sendMessageToNode(engine::Node* node, const std::string& name, A... a)
    {
        static_assert(YmMessageArgsOk<A...>, "message arguments are ints, pointers or C strings");
        sendMessageToNodeVa(node, name.c_str(), a...);
    }
    /// Listeners whose component name matches; stops as soon as a handler changes the list.
    template <class... A>
    void sendMessageToComponent(const std::string& component, const std::string& name, A... a)
    {
        static_assert(YmMessageArgsOk<A...>, "message arguments are ints, pointers or C strings");
        sendMessageToComponentVa(component.c_str(), name.c_str(), a...);
    }
    void sendMessageToAllVa(const char* name, ...);
    void sendMessageToNodeVa(engine::Node* node, const char* name, ...);
    void sendMessageToComponentVa(const char* component, const char* name, ...);
    void sendMessageToAllValist(const std::string& name, va_list args);
    void sendMessageToNodeValist(engine::Node* node, const std::string& name, va_list args);
    void sendMessageToComponentValist(const std::string& component, const std::string& name, va_list args);

    /// First node matching path below start (below the scene when null).
    engine::Node* findNode(const std::string& path, engine::Node* start = nullptr);
    template <class T> T* findNode(const std::string& path, engine::Node* start = nullptr)
    {
        return static_cast<T*>(findNode(path, start));
    }

    /// Sorted by mZOrder, highest first; equal z keeps joining order. Each entry retained.
    void addCollider(YmCollider* collider);
    void removeCollider(YmCollider* collider);
    YmCollider* getFirstCollider(const engine::Vec2& point) const;
    const std::vector<YmCollider*>& getColliders() const { return mColliders; }

    engine::Node* mMainLayer = nullptr; ///< child of the scene; not retained separately

protected:
    YmScene() = default;

private:
    std::vector<YmCollider*> mColliders;
    std::vector<YmComponent*> mListeners;
    /// Bumped on every join and leave, so a leave plus a join still counts as a change.
    unsigned long long mListenerChanges = 0;
};
