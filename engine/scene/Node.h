#pragma once
// The scene-graph node: a transform, a colour, children ordered by local
// z-order then arrival, enter/exit, per-frame update, actions and components.
// Coordinates are design units with y up; rotation is clockwise in degrees.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Component;
class Node;
class Renderer;

/// Told whenever a node it watches gains or loses its parent (a pool that must know which of its nodes are
/// free without looking at each).
class ParentObserver {
public:
    virtual void parentChanged(Node* node, bool hasParent) = 0;

protected:
    ~ParentObserver() = default;
};

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    /// Nodes alive now, in the scene or not (leak checks over long runs).
    static size_t liveCount();
    virtual bool init() { return true; }

    // --- children -------------------------------------------------------
    /// The parent retains the child. Adding a child that already has a parent, or an
    /// ancestor of this node (a cycle), is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// cleanup stops the child's actions and scheduled updates (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    /// Without clean-up the node keeps its actions and scheduling for reuse.
    void removeFromParentAndCleanup(bool cleanup);

    /// Sorted by local z-order, then order of arrival.
    const std::vector<Node*>& getChildren();
    size_t getChildrenCount() const { return mChildren.size() - mHoles; }
    Node* getParent() const { return mParent; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// "A/B" walks direct children; a leading "//" searches the whole subtree
    /// breadth-first per level (direct children in order, then descend) for the first segment.
    Node* getChildByPath(const std::string& path);
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }

    // --- transform ------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    /// The x scale (meaningful when x and y scale agree).
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return mRotation; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set, the anchor point does not shift the node (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    /// The content rectangle transformed into the parent's space.
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- appearance -----------------------------------------------------
    virtual void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mRealOpacity; }
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mRealColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- lifecycle ------------------------------------------------------
    /// Runs the enter callback, then each component's onOwnerEnter, then enters the children;
    /// resumes the node.
    virtual void onEnter();
    /// Runs the exit callback, then each component's onOwnerExit, then exits the children;
    /// pauses the node.
    virtual void onExit();
    /// Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }
    /// The node's one enter/exit callback, for whoever made the node; components are told
    /// through Component::onOwnerEnter/onOwnerExit instead and never take this slot.
    void setOnEnterCallback(std::function<void()> callback) { mOnEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { mOnExitCallback = std::move(callback); }

    // --- scheduling -----------------------------------------------------
    /// Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// A keyed callback every interval seconds (0: every frame); repeat -1 forever.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    /// Pauses this node's actions and scheduled callbacks (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // --- components -----------------------------------------------------
    /// Refused (false) when a component with the same name is already attached.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    const std::vector<Component*>& getComponents() const { return mComponents; }

    // --- drawing --------------------------------------------------------
    /// Draws children below zero, the node, then the rest; skipped when invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Adds this node's own quads; nodeToWorld already includes the node's transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    /// One observer at most (null: none); slot is the observer's own number for this node.
    void setParentObserver(ParentObserver* observer, uint32_t slot)
    {
        mParentObserver = observer;
        mObserverSlot = slot;
    }
    uint32_t getObserverSlot() const { return mObserverSlot; }

    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }
    /// Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return mUserObject; }

protected:
    Node();
    /// Called when the transform changes (subclasses cache derived geometry).
    virtual void transformChanged() {}
    void insertChild(Node* child, int localZOrder);
    /// Calls hook on every component attached now and still attached when its turn comes.
    void notifyComponents(void (Component::*hook)());
    void detachChild(Node* child, size_t index, bool cleanup);
    /// Where child sits in mChildren, or mChildren.size() when it is not there.
    size_t indexOfChild(const Node* child) const;
    /// Where a new child of z goes: after every child of z or less, before every greater one.
    size_t insertionIndex(int z) const;
    /// The first index from `from` below `end` that holds a child, or end.
    size_t nextChildIndex(size_t from, size_t end) const;
    /// Closes the holes removals leave, keeping the order.
    void compactChildren();
    void setParent(Node* parent);

    Node* mParent = nullptr; ///< not retained
    /// Retained; sorted by z-order then arrival. A removal leaves a null hole (no shifting of a crowded
    /// list); holes are closed before the list is walked or handed out, so only Node itself sees them.
    std::vector<Node*> mChildren;
    uint32_t mHoles = 0;
    ParentObserver* mParentObserver = nullptr;
    uint32_t mObserverSlot = 0;
    std::vector<Component*> mComponents; ///< retained
    bool mChildrenDirty = false;
    int mLocalZOrder = 0;
    uint32_t mOrderOfArrival = 0;
    int mTag = -1;
    std::string mName;

    Vec2 mPosition;
    float mScaleX = 1.f, mScaleY = 1.f;
    float mRotation = 0.f;
    Vec2 mAnchorPoint;
    Size mContentSize;
    bool mIgnoreAnchorPointForPosition = false;

    bool mVisible = true;
    uint8_t mRealOpacity = 255, mDisplayedOpacity = 255;
    Color3B mRealColor{255, 255, 255}, mDisplayedColor{255, 255, 255};
    bool mCascadeOpacity = false, mCascadeColor = false;

    bool mRunning = false;
    std::function<void()> mOnEnterCallback, mOnExitCallback;
    void* mUserData = nullptr;
    Ref* mUserObject = nullptr;
};

} // namespace engine
