#pragma once
// A behaviour attached to one node under a name (a node holds at most one
// component per name). The owner retains its components.
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    ~Component() override;
    virtual bool init() { return true; }
    /// Called right after the component is attached to its owner.
    virtual void onAdd() {}
    /// Called right before the component is detached (owner still set).
    virtual void onRemove() {}
    /// The owner enters the running scene: after the owner's own enter callback,
    /// before its children enter. Every attached component gets its own call.
    virtual void onOwnerEnter() {}
    /// The owner leaves the running scene: after the owner's own exit callback,
    /// before it is paused and its children exit.
    virtual void onOwnerExit() {}
    /// Per-frame update, called from the owner's update while enabled.
    virtual void update(float dt) {}
    virtual bool isEnabled() const { return mEnabled; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    Node* getOwner() const { return mOwner; }
    void setOwner(Node* owner) { mOwner = owner; }

protected:
    Component() = default;
    Node* mOwner = nullptr; ///< not retained
    std::string mName;
    bool mEnabled = true;
};

} // namespace engine
