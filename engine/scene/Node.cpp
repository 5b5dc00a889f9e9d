/*
 * Keeps a retained tree of nodes and carries transforms, opacity, colour, enter and exit events
 * and drawing from parent to children. Children stay ordered by z and then by arrival; a removal
 * leaves a null hole in the list, which is compacted later, so code that walks the list either
 * skips nulls or compacts first. Callbacks can change the tree during a walk, so the lifecycle
 * walks use retained snapshots and check that a child still belongs to the node where that
 * matters. Timers and actions live in the shared scheduler and action manager, keyed by the node,
 * and start paused while it is not running. The destructor therefore clears both.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Services.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
// One counter serves every parent, so two siblings differ in arrival even after moving between
// parents, until the counter wraps.
uint32_t sGlobalOrderOfArrival = 1;

// With equal z the earlier arrival comes first: (2, 7) precedes (2, 9), and both precede (3, 1).
bool childLess(const Node* a, int az, uint32_t aOrder, const Node* b, int bz, uint32_t bOrder)
{
    (void)a;
    (void)b;
    return az < bz || (az == bz && aOrder < bOrder);
}

Scheduler* scheduler()
{
    return services::scheduler();
}
ActionManager* actions()
{
    return services::actionManager();
}
} // namespace

namespace {
std::atomic<size_t> sLiveNodes{0};
}

Node::Node()
{
    ++sLiveNodes;
}

size_t Node::liveCount()
{
    return sLiveNodes;
}

Node* Node::create()
{
    Node* node = new Node();
    if (!node->init()) {
        // A plain delete is right here because the node has not yet been given to the autorelease
        // pool.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::~Node()
{
    --sLiveNodes;
    // A destroyed node must leave nothing behind that still points at it.
    scheduler()->unscheduleAllForTarget(this);
    actions()->removeAllActionsFromTarget(this);
    for (Node* child : mChildren) {
        if (!child) continue;
        // A child someone else retains outlives this node, so its parent pointer must be cleared
        // before the release.
        child->setParent(nullptr);
        child->release();
    }
    mChildren.clear();
    mHoles = 0;
    std::vector<Component*> components;
    // The list is emptied before the hooks run, so an onRemove that looks up or removes components
    // finds none instead of changing the vector being walked.
    components.swap(mComponents);
    for (Component* component : components) {
        component->onRemove();
        component->setOwner(nullptr);
        component->release();
    }
    if (mUserObject) mUserObject->release();
}

// --- children --------------------------------------------------------------

namespace {
// A child that already has a parent, or that is this node or one of its ancestors, is refused:
// the tree must stay a tree.
bool canAdopt(const Node* parent, const Node* child)
{
    if (!child || child->getParent()) return false;
    // Starting the climb at the parent itself also refuses adding a node to itself.
    for (const Node* p = parent; p; p = p->getParent())
        if (p == child) return false;
    return true;
}
} // namespace

void Node::addChild(Node* child)
{
    addChild(child, child ? child->mLocalZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!canAdopt(this, child)) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // The check comes before the tag is written, so a refused child keeps its old tag; the name
    // overload follows the same order.
    if (!canAdopt(this, child)) return;
    child->mTag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!canAdopt(this, child)) return;
    child->mName = name;
    insertChild(child, localZOrder);
}

// Changes only the pointer and tells the observer; the child list and the references are the
// caller's job. On insertion the observer is told before the child is in the list, on removal
// after its slot was cleared.
void Node::setParent(Node* parent)
{
    mParent = parent;
    if (mParentObserver) mParentObserver->parentChanged(this, parent != nullptr);
}

// Returns end when only holes remain, which the binary searches take as nothing to compare in that
// half.
size_t Node::nextChildIndex(size_t from, size_t end) const
{
    while (from < end && !mChildren[from])
        ++from;
    return from;
}

// Gives the place after the last child of equal z. For z values [0, hole, 5] and z = 0, mid 1
// steps to the 5 and sets hi to 1, then mid 0 sees an equal z and sets lo to 1, so the result is
// 1, the hole itself.
size_t Node::insertionIndex(int z) const
{
    // A binary search that steps over holes: before lo every child has z or less, from hi on every child
    // has more.
    size_t lo = 0, hi = mChildren.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const size_t j = nextChildIndex(mid, hi);
        if (j == hi || z < mChildren[j]->mLocalZOrder) {
            // Slots from mid up to j are holes, so hi can drop to mid, not merely to j.
            hi = mid;
        } else {
            lo = j + 1;
        }
    }
    return lo;
}

// The list size means "not found", also for null and for another node's child; callers compare
// with it before using the index.
size_t Node::indexOfChild(const Node* child) const
{
    const size_t n = mChildren.size();
    if (!child || child->mParent != this) return n;
    // Children are sorted by (z, arrival), which is unique: search for the child's own key.
    const int z = child->mLocalZOrder;
    const uint32_t order = child->mOrderOfArrival;
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const size_t j = nextChildIndex(mid, hi);
        if (j == hi) {
            hi = mid;
            continue;
        }
        const Node* c = mChildren[j];
        if (childLess(c, c->mLocalZOrder, c->mOrderOfArrival, child, z, order)) {
            lo = j + 1;
        } else {
            hi = mid;
        }
    }
    // The search can stop on a hole just before the child, so step over holes once more before
    // comparing.
    const size_t j = nextChildIndex(lo, n);
    if (j < n && mChildren[j] == child) return j;
    // Out of order (a wrapped arrival counter, a list sorted by hand): look at each.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    return static_cast<size_t>(it - mChildren.begin());
}

// Moves the remaining children together without changing their order. Indexes taken earlier are no
// longer valid afterwards.
void Node::compactChildren()
{
    if (mHoles == 0) return;
    // Removing the last children (removeAllChildren) leaves holes at the end only.
    while (!mChildren.empty() && !mChildren.back()) {
        mChildren.pop_back();
        --mHoles;
    }
    if (mHoles == 0) return;
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    mHoles = 0;
}

// Expects a child that canAdopt accepted. The reference taken here is the tree's own, released by
// detachChild or the destructor.
void Node::insertChild(Node* child, int localZOrder)
{
    child->retain();
    child->setParent(this);
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = sGlobalOrderOfArrival++;
    // Kept sorted on insert: arrival is the newest, so it goes after every equal z. A hole on either side of
    // that place takes it without shifting the others.
    const size_t pos = insertionIndex(localZOrder);
    if (pos > 0 && !mChildren[pos - 1]) {
        mChildren[pos - 1] = child;
        --mHoles;
    } else if (pos < mChildren.size() && !mChildren[pos]) {
        mChildren[pos] = child;
        --mHoles;
    } else {
        mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(pos), child);
    }
    // The inherited opacity and colour are applied before onEnter, so enter callbacks already see
    // the displayed values.
    if (mCascadeOpacity) child->updateDisplayedOpacity(mDisplayedOpacity);
    if (mCascadeColor) child->updateDisplayedColor(mDisplayedColor);
    // If this node is not running yet, the child enters later, together with it.
    if (mRunning) child->onEnter();
}

// Null or a node that is not a direct child is ignored, which lets the tag and name versions pass
// on a failed lookup unchecked.
void Node::removeChild(Node* child, bool cleanup)
{
    const size_t index = indexOfChild(child);
    if (index == mChildren.size()) return;
    detachChild(child, index, cleanup);
}

// Runs exit, then cleanup, then unlinks, so during both the child still has its parent. The first
// release of the child returns the tree's reference, the second the one taken here.
void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // Keep both alive through the exit callbacks and clean-up: released actions and
    // callbacks may hold the last reference to either.
    retain();
    child->retain();
    if (mRunning) child->onExit();
    if (cleanup) child->cleanup();
    // The exit callbacks may have reordered or removed children: look again unless it is still in place.
    const size_t at = index < mChildren.size() && mChildren[index] == child ? index : indexOfChild(child);
    if (at < mChildren.size()) {
        mChildren[at] = nullptr;
        ++mHoles;
        child->setParent(nullptr);
        child->release();
        // A list that is never walked (a node off the scene) must not grow with holes.
        if (mHoles > 8 && mHoles * 2 > mChildren.size()) compactChildren();
    }
    child->release();
    release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

// Works from the back, so each new hole is at the end and compaction just pops it. The list is
// looked at afresh on every turn because exit callbacks may change it; a child added by one is
// removed as well.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    retain();
    for (;;) {
        compactChildren();
        if (mChildren.empty()) break;
        detachChild(mChildren.back(), mChildren.size() - 1, cleanup);
    }
    release();
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (mParent) mParent->removeChild(this, cleanup);
}

// Returns the live list without holes and in draw order. Adding or removing children while walking
// it changes the list under the caller.
const std::vector<Node*>& Node::getChildren()
{
    compactChildren();
    if (mChildrenDirty) sortAllChildren();
    return mChildren;
}

void Node::sortAllChildren()
{
    // The comparison reads through each pointer, so holes have to go first.
    compactChildren();
    std::sort(mChildren.begin(), mChildren.end(), [](const Node* a, const Node* b) {
        return childLess(a, a->mLocalZOrder, a->mOrderOfArrival, b, b->mLocalZOrder, b->mOrderOfArrival);
    });
    mChildrenDirty = false;
}

// Returns the first match in list order, so with duplicate tags the lowest z and then the earliest
// arrival wins in a sorted list.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : mChildren)
        if (child && child->mTag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Nodes without a name hold an empty one; an empty search must not match them.
    if (name.empty()) return nullptr;
    for (Node* child : mChildren)
        if (child && child->mName == name) return child;
    return nullptr;
}

namespace {
// At each node its direct children are tested in order before descending into them.
Node* findInSubtree(Node* node, const std::string& name)
{
    const auto& children = node->getChildren();
    for (Node* child : children)
        if (child->getName() == name) return child;
    for (Node* child : children)
        if (Node* found = findInSubtree(child, name)) return found;
    return nullptr;
}
} // namespace

// Walks one name per slash: "a/b" is the child b of the child a. With a leading "//" the first
// name may lie at any depth and the rest are direct children again. The search does not go back:
// if the first a found has no b, "//a/b" gives null although another a might have one.
Node* Node::getChildByPath(const std::string& path)
{
    std::string rest = path;
    bool anywhere = false;
    if (rest.compare(0, 2, "//") == 0) {
        anywhere = true;
        rest.erase(0, 2);
    }
    if (rest.empty()) return nullptr;
    Node* current = this;
    bool first = true;
    size_t start = 0;
    while (current && start <= rest.size()) {
        size_t slash = rest.find('/', start);
        std::string segment =
            rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty names are refused: "a/" leaves start at 2, equal to the length, so the loop runs
        // once more and ends here, as does "a//b".
        if (segment.empty()) return nullptr;
        if (first && anywhere) {
            current = findInSubtree(current, segment);
        } else {
            if (current->mChildrenDirty) current->sortAllChildren();
            current = current->getChildByName(segment);
        }
        first = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

// Does not touch the parent link or the running state, so no enter or exit callbacks fire. With z
// values [0, 1, 1, 3], moving the first child to z 1 puts it behind both others of z 1 and before
// the 3.
void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->mParent != this) return;
    // upper_bound below reads each child's z, so there must be no holes.
    compactChildren();
    // Newest arrival: it moves behind every child of equal z (one erase and one insert).
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    mChildren.erase(it);
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = sGlobalOrderOfArrival++;
    auto pos = std::upper_bound(mChildren.begin(), mChildren.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->mLocalZOrder; });
    mChildren.insert(pos, child);
}

// A node in a tree must go through its parent to keep the list sorted. Without a parent the value
// is just stored, and addChild without a z argument uses it later.
void Node::setLocalZOrder(int z)
{
    if (mParent) {
        mParent->reorderChild(this, z);
    } else {
        mLocalZOrder = z;
    }
}

// --- transform ---------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    mPosition = position;
    transformChanged();
}

void Node::setScale(float scale)
{
    mScaleX = mScaleY = scale;
    transformChanged();
}

void Node::setScale(float sx, float sy)
{
    mScaleX = sx;
    mScaleY = sy;
    transformChanged();
}

void Node::setScaleX(float sx)
{
    mScaleX = sx;
    transformChanged();
}

void Node::setScaleY(float sy)
{
    mScaleY = sy;
    transformChanged();
}

void Node::setRotation(float degreesClockwise)
{
    mRotation = degreesClockwise;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    mAnchorPoint = anchor;
    transformChanged();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 100 x 50 node gives (50, 25).
Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    mIgnoreAnchorPointForPosition = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size)
{
    mContentSize = size;
    transformChanged();
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, mContentSize.width, mContentSize.height));
}

// Builds x' = a*x + c*y + tx and y' = b*x + d*y + ty. Scale applies before rotation: at 90 degrees
// and scale 1, a = 0, b = -1, c = 1, d = 0, so (1, 0) goes to (0, -1), a clockwise turn.
AffineTransform Node::getNodeToParentTransform() const
{
    float a = mScaleX, b = 0, c = 0, d = mScaleY;
    if (mRotation != 0.f) {
        // Clockwise in a y-up space.
        float radians = mRotation * 3.14159265358979323846f / 180.f;
        float cs = std::cos(radians), sn = std::sin(radians);
        a = cs * mScaleX;
        b = -sn * mScaleX;
        c = sn * mScaleY;
        d = cs * mScaleY;
    }
    Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor point lands exactly on mPosition. For a 100 x 50 node with a
    // centred anchor at (10, 10), unscaled and unrotated, the offset is (-40, -15).
    float tx = mPosition.x - (a * anchor.x + c * anchor.y);
    float ty = mPosition.y - (b * anchor.x + d * anchor.y);
    // Adding the anchor back makes the unscaled node's origin land on mPosition, (10, 10) in that
    // example, while rotation and scale still turn about the anchor.
    if (mIgnoreAnchorPointForPosition) {
        tx += anchor.x;
        ty += anchor.y;
    }
    return {a, b, c, d, tx, ty};
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverse();
}

// Multiplies outward from this node to the root on each call, nothing is cached, so the cost grows
// with depth. The child's transform has to come first in each concat.
AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = mParent; p; p = p->mParent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the origin: on a 100 x 50 node with a centred anchor, node
// point (50, 25) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- appearance ----------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    mRealOpacity = opacity;
    uint8_t parentOpacity = (mParent && mParent->mCascadeOpacity) ? mParent->mDisplayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is computed as int and so cannot overflow 8 bits before the division, which
    // rounds down: 128 under a parent of 128 gives 16384 / 255 = 64.
    mDisplayedOpacity = static_cast<uint8_t>(mRealOpacity * parentOpacity / 255);
    if (mCascadeOpacity)
        for (Node* child : mChildren)
            if (child) child->updateDisplayedOpacity(mDisplayedOpacity);
}

void Node::setColor(const Color3B& color)
{
    mRealColor = color;
    Color3B parentColor = (mParent && mParent->mCascadeColor) ? mParent->mDisplayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Each channel is scaled as opacity is; a white parent leaves the colour unchanged.
void Node::updateDisplayedColor(const Color3B& parentColor)
{
    mDisplayedColor = Color3B(static_cast<unsigned char>(mRealColor.r * parentColor.r / 255),
                              static_cast<unsigned char>(mRealColor.g * parentColor.g / 255),
                              static_cast<unsigned char>(mRealColor.b * parentColor.b / 255));
    if (mCascadeColor)
        for (Node* child : mChildren)
            if (child) child->updateDisplayedColor(mDisplayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (mCascadeOpacity == enabled) return;
    mCascadeOpacity = enabled;
    // On switching off, children receive 255 so that they return to their own opacity instead of
    // keeping the last inherited one.
    uint8_t pass = enabled ? mDisplayedOpacity : 255;
    for (Node* child : mChildren)
        if (child) child->updateDisplayedOpacity(pass);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (mCascadeColor == enabled) return;
    mCascadeColor = enabled;
    Color3B pass = enabled ? mDisplayedColor : Color3B::WHITE;
    for (Node* child : mChildren)
        if (child) child->updateDisplayedColor(pass);
}

// --- lifecycle -----------------------------------------------------------------

namespace {
// Callbacks may add or remove children or components while we walk them, so
// walks go over a retained snapshot. These walks run for every battle object
// every frame and whenever a pooled node comes and goes: the snapshot lives on
// the stack unless the list is long.
template <class T> class RetainedSnapshot {
public:
    // Items must not be null, since each one is retained; callers with child lists compact them
    // first. Up to 16 items need no heap allocation.
    explicit RetainedSnapshot(const std::vector<T*>& items) : mCount(items.size())
    {
        if (mCount > kInline) {
            mHeap = items;
            mItems = mHeap.data();
        } else {
            std::copy(items.begin(), items.end(), mInline);
        }
        for (size_t i = 0; i < mCount; ++i)
            mItems[i]->retain();
    }
    ~RetainedSnapshot()
    {
        for (size_t i = 0; i < mCount; ++i)
            mItems[i]->release();
    }
    // A copy would release the items twice, and its mItems could point into the other object's
    // inline array.
    RetainedSnapshot(const RetainedSnapshot&) = delete;
    RetainedSnapshot& operator=(const RetainedSnapshot&) = delete;

    T** begin() { return mItems; }
    T** end() { return mItems + mCount; }
    // Compares pointers and order; the snapshot's references keep an old address from being reused
    // by a new object meanwhile.
    bool sameAs(const std::vector<T*>& items) const
    {
        return items.size() == mCount && std::equal(items.begin(), items.end(), mItems);
    }

private:
    static constexpr size_t kInline = 16;
    T* mInline[kInline];
    std::vector<T*> mHeap;
    T** mItems = mInline;
    size_t mCount;
};
} // namespace

// The owner check skips components detached by an earlier hook. One attached during the walk is
// not in the snapshot and gets no call from it.
void Node::notifyComponents(void (Component::*hook)())
{
    if (mComponents.empty()) return;
    // A hook may attach or detach components.
    RetainedSnapshot<Component> components(mComponents);
    for (Component* c : components)
        if (c->getOwner() == this) (c->*hook)();
}

// Order is own callback, components, children, then resume. mRunning stays false until the
// children have entered, so what the callbacks schedule starts paused and a child they add is not
// entered by insertChild; the snapshot taken afterwards covers it.
void Node::onEnter()
{
    if (mRunning) return;
    retain();
    if (mOnEnterCallback) mOnEnterCallback();
    notifyComponents(&Component::onOwnerEnter);
    bool changed = false;
    {
        compactChildren();
        RetainedSnapshot<Node> children(mChildren);
        for (Node* child : children)
            if (child->mParent == this) child->onEnter();
        compactChildren();
        changed = !children.sameAs(mChildren);
    }
    mRunning = true;
    // Children added by a child's enter callback missed both the snapshot and addChild's enter.
    if (changed) {
        RetainedSnapshot<Node> late(mChildren);
        // Skips children that already entered in the first walk.
        for (Node* child : late)
            if (child->mParent == this && !child->mRunning) child->onEnter();
    }
    // Starts the timers and actions that were added while mRunning was false.
    resume();
    release();
}

// Does nothing on a node that is not running, so a second exit is harmless.
void Node::onExit()
{
    if (!mRunning) return;
    retain();
    if (mOnExitCallback) mOnExitCallback();
    notifyComponents(&Component::onOwnerExit);
    // Comes after the callback and the hooks, so timers and actions they start while mRunning is
    // still true are paused as well.
    pause();
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // under a node that is leaving.
    mRunning = false;
    compactChildren();
    RetainedSnapshot<Node> children(mChildren);
    for (Node* child : children)
        if (child->mParent == this) child->onExit();
    release();
}

// Stops actions and timers for the whole subtree whether or not it is running; children and
// components stay attached.
void Node::cleanup()
{
    retain(); // released actions and callbacks may hold our last reference
    stopAllActions();
    unscheduleAllCallbacks();
    compactChildren();
    RetainedSnapshot<Node> children(mChildren);
    for (Node* child : children)
        child->cleanup();
    release();
}

// --- scheduling ----------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a plain pointer to this node, which is why the destructor has to unschedule
    // the target.
    scheduler()->scheduleUpdate(this, priority, !mRunning, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float dt)
{
    // Most of the work is skipped for nodes without components; subclasses that override update
    // must call this version for their components to be updated.
    if (mComponents.empty()) return;
    // A component may detach itself or others, or drop the owner's last reference.
    retain();
    {
        RetainedSnapshot<Component> components(mComponents);
        for (Component* c : components)
            if (c->getOwner() == this && c->isEnabled()) c->update(dt);
    }
    release();
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    scheduler()->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.f, !mRunning,
                          key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // Interval 0 and repeat count 0 with a delay make it a single call.
    scheduler()->schedule(std::move(callback), this, 0.f, 0, delay, !mRunning, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // Affects this node alone; children are paused by their own onExit.
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume()
{
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // On a node that is not running the action is added paused and waits for resume() in onEnter.
    actions()->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAllActions()
{
    actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actions()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actions()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actions()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
    return actions()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return actions()->getNumberOfRunningActionsInTarget(this);
}

// --- components ----------------------------------------------------------------

bool Node::addComponent(Component* component)
{
    if (!component || component->getOwner()) return false;
    if (getComponent(component->getName())) return false;
    component->retain();
    component->setOwner(this);
    mComponents.push_back(component);
    component->onAdd();
    return true;
}

Component* Node::getComponent(const std::string& name) const
{
    for (Component* c : mComponents)
        if (c->getName() == name) return c;
    return nullptr;
}

bool Node::removeComponent(const std::string& name)
{
    return removeComponent(getComponent(name));
}

bool Node::removeComponent(Component* component)
{
    auto it = std::find(mComponents.begin(), mComponents.end(), component);
    if (!component || it == mComponents.end()) return false;
    // The owner is still set and the component still listed during this call.
    component->onRemove();
    // onRemove may have changed the list.
    it = std::find(mComponents.begin(), mComponents.end(), component);
    if (it != mComponents.end()) mComponents.erase(it);
    // The owner is cleared before the release, which may destroy the component.
    component->setOwner(nullptr);
    component->release();
    return true;
}

void Node::removeAllComponents()
{
    while (!mComponents.empty())
        removeComponent(mComponents.back());
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!mVisible) return;
    AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    compactChildren();
    if (mChildrenDirty) sortAllChildren();
    // Drawing removes nothing as a rule; a draw that does leaves a hole, stepped over.
    size_t i = 0, n = mChildren.size();
    for (; i < n && (!mChildren[i] || mChildren[i]->mLocalZOrder < 0); ++i)
        if (Node* child = mChildren[i]) child->visit(renderer, nodeToWorld);
    draw(renderer, nodeToWorld);
    for (; i < mChildren.size(); ++i)
        if (Node* child = mChildren[i]) child->visit(renderer, nodeToWorld);
}

void Node::setUserObject(Ref* object)
{
    // Retaining the new object first keeps it alive when it is the one already stored.
    if (object) object->retain();
    if (mUserObject) mUserObject->release();
    mUserObject = object;
}

} // namespace engine
