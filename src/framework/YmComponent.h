#pragma once
// Base of every game behaviour attached to a node: the Start/Update lifecycle,
// arguments by key, node lookups by path and the component side of the bus.
#include <cstdarg>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "framework/MessageBinder.h"

class YmComponent : public engine::Component {
public:
    ~YmComponent() override;
    bool init() override { return true; }
    /// Attach: clears mStarted.
    void onAdd() override;
    /// Detach: leaves the current scene's listener list.
    void onRemove() override;
    /// Runs Start once after each attach, then stores dt and runs Update.
    void update(float dt) override;

    virtual void Start() {}
    virtual void Update(float dt) {}
    virtual void LateUpdate() {}
    virtual void OnOwnerEnter() {}
    virtual void OnOwnerExit() {}

    /// The argument stored under key, or the null value.
    engine::Value args(const std::string& key) const;
    bool hasArg(const std::string& key) const { return mArgs.find(key) != mArgs.end(); }

    /// The owner when its name is path, else the first match of "//path" below the owner.
    engine::Node* findChildNode(const std::string& path) const;
    /// mRootNode when its name is path, else the first match of "//path" below it (the whole current scene
    /// when null).
    engine::Node* findParentNode(const std::string& path) const;
    template <class T> T* findChildNode(const std::string& path) const
    {
        return dynamic_cast<T*>(findChildNode(path));
    }
    template <class T> T* findParentNode(const std::string& path) const
    {
        return dynamic_cast<T*>(findParentNode(path));
    }
    template <class T> void fillSelfChildNode(T*& out, const std::string& path) const
    {
        out = findChildNode<T>(path);
    }
    template <class T> void fillChildNode(T*& out, const std::string& path) const
    {
        out = findParentNode<T>(path);
    }
    template <class T> T* getArgsNode(const std::string& name) const
    {
        auto it = mArgsNodes.find(name);
        return it == mArgsNodes.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    /// Adds node under the owner; nothing without an owner.
    void AddChild(engine::Node* node);
    float posX() const;
    float posY() const;
    engine::Vec2 pos() const;

    /// Appends a handler for name; a name already bound keeps its first handler.
    void BindMessage(const std::string& name, YmMsgHandler handler);
    template <class T> void BindMessage(const std::string& name, void (T::*handler)(va_list))
    {
        BindMessage(name, static_cast<YmMsgHandler>(handler));
    }
    /// Joins / leaves the listener list of the engine's current scene.
    void ListenMessage();
    void UnListenMessage();
    /// Runs this component's own handler for name (not the bus). Arguments: ints, pointers, C strings.
    template <class... A> void SendMessage(const std::string& name, A... a)
    {
        static_assert(YmMessageArgsOk<A...>, "message arguments are ints, pointers or C strings");
        SendMessageVa(name.c_str(), a...);
    }
    void SendMessageVa(const char* name, ...);
    void SendMessageValist(const std::string& name, va_list args);
    bool HasBinder(const std::string& name) const;

    /// What a press of a button sending name does, for a component that tells its buttons apart in its
    /// "YmButtonMessage" handler; set in the initialiser beside BindMessage. The node is the button's (null
    /// when the message came without one). A name already answered keeps its first answer.
    using ButtonAnswer = std::function<void(engine::Node* button)>;
    void AnswerButton(const std::string& name, ButtonAnswer answer);
    /// For a "YmButtonMessage" handler that takes every name alike (a level button, a package icon).
    void AnswerAnyButton() { mAnswersAnyButton = true; }
    /// Runs the answer to name; false when there is none.
    bool AnswerButtonMessage(const char* name, engine::Node* button) const;
    /// The messages a button may send this component, as scene files name them: the names it binds (but
    /// "YmButtonMessage", which every button sends) and the names it answers; "*" when it takes any.
    std::vector<std::string> GetButtonMessages() const;

    /// The owner entered the running scene: schedules its update (which runs every
    /// component's), then OnOwnerEnter. Each component of the owner gets its own call.
    void onOwnerEnter() override;
    /// The owner is leaving the running scene: OnOwnerExit.
    void onOwnerExit() override;

    bool mStarted = false;
    float mDeltaTime = 0.f;
    std::map<std::string, engine::Node*> mArgsNodes; ///< not owning
    engine::Node* mRootNode = nullptr; ///< top node of the scene file that created this; not owning
    std::unordered_map<std::string, engine::Value> mArgs;
    std::vector<MessageBinder> mBinders;
    std::vector<std::pair<std::string, ButtonAnswer>> mButtonAnswers;
    bool mAnswersAnyButton = false;

protected:
    YmComponent() = default;
};

/// The create() every component class carries: construct, init, autorelease, name after the class.
#define YM_CREATE_FUNC(Class)                                                                                \
    static Class* create()                                                                                   \
    {                                                                                                        \
        std::unique_ptr<Class> c(new Class());                                                               \
        if (!c->init()) return nullptr;                                                                      \
        c->autorelease();                                                                                    \
        c->setName(#Class);                                                                                  \
        return c.release();                                                                                  \
    }
