#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/render/backend/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
Node* named(const std::string& name)
{
    Node* n = Node::create();
    n->setName(name);
    return n;
}

std::vector<std::string> childNames(Node* parent)
{
    std::vector<std::string> out;
    for (Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

// Draws one quad tagged by its node name so visit order can be read back.
struct Marker : Node {
    static Marker* make(const std::string& name, std::vector<std::string>* log)
    {
        auto* m = new Marker();
        m->setName(name);
        m->mLog = log;
        m->autorelease();
        return m;
    }
    void draw(Renderer&, const AffineTransform&) override { mLog->push_back(getName()); }
    std::vector<std::string>* mLog = nullptr;
};
} // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndDrawNegativeFirst)
{
    std::vector<std::string> log;
    Node* root = Marker::make("root", &log);
    root->addChild(Marker::make("a0", &log), 0);
    root->addChild(Marker::make("b2", &log), 2);
    root->addChild(Marker::make("c-1", &log), -1);
    root->addChild(Marker::make("d0", &log), 0);
    root->addChild(Marker::make("e-1", &log), -1);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c-1", "e-1", "a0", "d0", "b2"}));

    // Reordering gives a new arrival: it goes behind its new z-peers.
    root->getChildByName("a0")->setLocalZOrder(2);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"c-1", "e-1", "d0", "b2", "a0"}));

    Renderer renderer;
    root->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(log, (std::vector<std::string>{"c-1", "e-1", "root", "d0", "b2", "a0"}));

    log.clear();
    root->getChildByName("b2")->setVisible(false);
    root->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(log, (std::vector<std::string>{"c-1", "e-1", "root", "d0", "a0"}));
}

TEST_F(NodeTest, AddChildRefusesSecondParentAndSelf)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    a->addChild(a);
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    Node* top = Node::create();
    top->addChild(a);
    a->removeFromParent();
    grandchild->addChild(a); // a is an ancestor of grandchild: would close a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, PathSearch)
{
    // root
    //  ├─ X            (no name match at level 1 for "B")
    //  │   └─ B#deep   (found by descending into X)
    //  │       └─ C#deep
    //  └─ Y
    //      └─ B#second   (later in walk than X's subtree)
    //  and root's direct child "B#direct" added last: direct children win before descending.
    Node* root = named("root");
    Node* x = named("X");
    Node* y = named("Y");
    Node* deepB = named("B");
    deepB->setTag(1);
    Node* deepC = named("C");
    deepC->setTag(11);
    Node* secondB = named("B");
    secondB->setTag(2);
    root->addChild(x);
    root->addChild(y);
    x->addChild(deepB);
    deepB->addChild(deepC);
    y->addChild(secondB);

    EXPECT_EQ(root->getChildByPath("//B"), deepB);
    EXPECT_EQ(root->getChildByPath("//B/C"), deepC);
    EXPECT_EQ(root->getChildByPath("X/B/C"), deepC);
    EXPECT_EQ(root->getChildByPath("B"), nullptr); // not a direct child
    EXPECT_EQ(root->getChildByPath("//Y/B"), secondB);
    EXPECT_EQ(root->getChildByPath("//B/Missing"), nullptr);
    EXPECT_EQ(root->getChildByPath("//root"), nullptr); // never the start node itself
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    EXPECT_EQ(root->getChildByPath("//"), nullptr);
    EXPECT_EQ(root->getChildByPath("X//B"), nullptr);

    Node* directB = named("B");
    directB->setTag(3);
    root->addChild(directB);
    EXPECT_EQ(root->getChildByPath("//B"), directB);
    // With the first match of A lacking the child B, the search does not try other A's.
    EXPECT_EQ(root->getChildByPath("//B/C"), nullptr);
}

TEST_F(NodeTest, EnterAndExitRunParentCallbackBeforeChildren)
{
    Scene* scene = runScene();
    std::vector<std::string> log;
    Node* parent = named("parent");
    Node* child = named("child");
    Node* grandchild = named("grandchild");
    parent->addChild(child);
    child->addChild(grandchild);
    for (Node* n : {parent, child, grandchild}) {
        n->setOnEnterCallback([n, &log] { log.push_back("enter " + n->getName()); });
        n->setOnExitCallback([n, &log] { log.push_back("exit " + n->getName()); });
    }
    scene->addChild(parent);
    EXPECT_TRUE(grandchild->isRunning());
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "enter grandchild", "exit parent",
                                             "exit child", "exit grandchild"}));
}

TEST_F(NodeTest, SiblingAddedByAnEnterCallbackEntersToo)
{
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* late = Node::create();
    parent->addChild(first);
    first->setOnEnterCallback([parent, late] { parent->addChild(late); });
    scene->addChild(parent);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(late->isRunning());
    late->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    step(0.5f);
    EXPECT_FLOAT_EQ(late->getPositionX(), 5.f);
}

TEST_F(NodeTest, LeavingPausesAndRemovalWithoutCleanupKeepsActionsAndUpdates)
{
    Scene* scene = runScene();
    Node* pooled = Node::create();
    pooled->retain(); // the pool's reference
    scene->addChild(pooled);
    pooled->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    int updates = 0;
    pooled->schedule([&](float) { ++updates; }, 0.f, "tick");
    step(0.25f);
    EXPECT_FLOAT_EQ(pooled->getPositionX(), 25.f);
    EXPECT_EQ(updates, 1);

    pooled->removeFromParentAndCleanup(false);
    step(0.25f); // off the scene: paused, nothing advances
    EXPECT_FLOAT_EQ(pooled->getPositionX(), 25.f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(pooled->getNumberOfRunningActions(), 1u);

    scene->addChild(pooled); // back in: resumes where it stopped
    step(0.25f);
    EXPECT_FLOAT_EQ(pooled->getPositionX(), 50.f);
    EXPECT_EQ(updates, 2);

    pooled->removeFromParent(); // with clean-up: everything stops for good
    scene->addChild(pooled);
    step(0.25f);
    EXPECT_FLOAT_EQ(pooled->getPositionX(), 50.f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(pooled->getNumberOfRunningActions(), 0u);
    pooled->removeFromParent();
    pooled->release();
}

TEST_F(NodeTest, DestroyedNodeLeavesNoScheduleOrActionBehind)
{
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    n->scheduleUpdate();
    auto* director = Director::getInstance();
    EXPECT_TRUE(director->getScheduler()->isUpdateScheduled(n));
    // Detach without clean-up and drop the last reference: the node dies at the drain with its action.
    const void* key = n;
    n->removeFromParentAndCleanup(false);
    step(0.1f);
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(static_cast<Ref*>(const_cast<void*>(key))));
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(static_cast<const Node*>(key)),
              0u);
    step(0.1f, 3); // would touch freed memory under ASan if anything stayed
}

TEST_F(NodeTest, CascadeOpacityAndColour)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255); // no cascade by default

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, TransformsAroundAnchorScaleAndClockwiseRotation)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);

    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    // The anchor point sits at the position; node (0,0) is half the size to the lower left.
    EXPECT_TRUE(near(child->convertToWorldSpace(Vec2(10, 5)), Vec2(120, 50)));
    EXPECT_TRUE(near(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 40)));
    EXPECT_TRUE(near(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 50)));
    EXPECT_TRUE(near(child->convertToNodeSpace(Vec2(120, 50)), Vec2(10, 5)));
    EXPECT_TRUE(near(child->convertToNodeSpaceAR(Vec2(120, 50)), Vec2(0, 0)));
    EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 20, 10));

    // Clockwise: a point to the right of the anchor moves down.
    child->setRotation(90.f);
    EXPECT_TRUE(near(child->convertToWorldSpaceAR(Vec2(5, 0)), Vec2(120, 40)));

    Layer* layer = Layer::create(); // anchor ignored: position is the lower-left corner
    layer->setPosition(3, 4);
    EXPECT_TRUE(near(layer->convertToWorldSpace(Vec2()), Vec2(3, 4)));
    EXPECT_EQ(layer->getContentSize(), Size(1136, 640));
}

namespace {
struct Probe : Component {
    static Probe* make(const std::string& name, std::vector<std::string>* log)
    {
        auto* p = new Probe();
        p->setName(name);
        p->mLog = log;
        p->autorelease();
        return p;
    }
    void onAdd() override { mLog->push_back("add " + getName() + (getOwner() ? " owned" : "")); }
    void onRemove() override { mLog->push_back("remove " + getName() + (getOwner() ? " owned" : "")); }
    void update(float) override { mLog->push_back("update " + getName()); }
    std::vector<std::string>* mLog = nullptr;
};
} // namespace

TEST_F(NodeTest, ComponentsByNameWithHooksAndUpdates)
{
    Scene* scene = runScene();
    std::vector<std::string> log;
    Node* n = Node::create();
    EXPECT_TRUE(n->addComponent(Probe::make("A", &log)));
    EXPECT_FALSE(n->addComponent(Probe::make("A", &log))); // name already present
    EXPECT_TRUE(n->addComponent(Probe::make("B", &log)));
    EXPECT_EQ(n->getComponents().size(), 2u);
    scene->addChild(n);
    n->scheduleUpdate();
    n->getComponent("B")->setEnabled(false);
    step(0.1f);
    EXPECT_TRUE(n->removeComponent("A"));
    EXPECT_FALSE(n->removeComponent("A"));
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"add A owned", "add B owned", "update A", "remove A owned"}));
    log.clear();
    n->removeFromParent(); // the node dies at the drain; its components are detached
    step(0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"remove B owned"}));
}

// Callbacks may hold the last reference to a node; releasing them must not pull
// the node out from under the code that is releasing them (caught under ASan).
TEST_F(NodeTest, LastReferenceHeldByCallbacksIsReleasedSafely)
{
    Scene* scene = runScene();
    bool parentAlive = false, timerNodeAlive = false;
    struct Flag : Node {
        bool* f = nullptr;
        ~Flag() override { *f = false; }
    };
    auto* parent = new Flag();
    parent->f = &parentAlive;
    parentAlive = true;
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // The child's action is the only thing keeping the parent once the scene lets go.
    child->runAction(Sequence::create(DelayTime::create(10.f),
                                      CallFunc::create([keep = RefPtr<Node>(parent)] {}), nullptr));
    step(0.f); // drain: the action manager alone holds the action now
    parent->removeFromParentAndCleanup(false);
    parent->release(); // our construction reference
    EXPECT_TRUE(parentAlive);
    parent->removeChild(child); // cleans the child up: its action releases the parent mid-call
    step(0.f);
    EXPECT_FALSE(parentAlive);

    auto* held = new Flag();
    held->f = &timerNodeAlive;
    timerNodeAlive = true;
    scene->addChild(held);
    held->release();
    scene->schedule([keep = RefPtr<Node>(held)](float) {}, 0.f, "holder");
    step(0.f);
    held->removeFromParent();
    step(0.1f);
    EXPECT_TRUE(timerNodeAlive);
    scene->unschedule("holder"); // the freed timer releases the node, whose destructor unschedules
    step(0.1f);
    EXPECT_FALSE(timerNodeAlive);
}

// Removal leaves holes in the child list that later walks close: whatever mix of adds, removals, reorders
// and walks, the children and the drawing order must be those of a plain sorted list.
TEST_F(NodeTest, ManyRemovalsKeepTheOrderOfAPlainList)
{
    std::vector<std::string> log;
    RefPtr<Node> root(Marker::make("root", &log));
    std::vector<RefPtr<Node>> made;
    // The model: (z, arrival) pairs, sorted; arrival is the index in made.
    std::vector<std::pair<int, size_t>> model;
    auto sortModel = [&] { std::stable_sort(model.begin(), model.end()); };
    std::vector<std::string> expectChildren, expectDrawn;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int op = 0; op < 3000; ++op) {
        const uint32_t what = next(10);
        if (what < 4 || model.empty()) {
            const int z = int(next(5)) - 2;
            made.emplace_back(Marker::make("n" + std::to_string(made.size()), &log));
            root->addChild(made.back().get(), z);
            model.emplace_back(z, made.size() - 1);
            sortModel();
        } else if (what < 8) {
            const size_t at = next(uint32_t(model.size()));
            made[model[at].second]->removeFromParentAndCleanup(what % 2 == 0);
            model.erase(model.begin() + long(at));
        } else if (what == 8) {
            // A new z takes a new arrival: last among its new peers.
            const size_t at = next(uint32_t(model.size()));
            const size_t id = model[at].second;
            const int z = int(next(5)) - 2;
            made[id]->setLocalZOrder(z);
            model.erase(model.begin() + long(at));
            RefPtr<Node> same = made[id];
            made.push_back(same); // a later arrival than any so far
            model.emplace_back(z, made.size() - 1);
            sortModel();
        } else {
            ASSERT_EQ(root->getChildrenCount(), model.size()) << "op " << op;
            expectChildren.clear();
            expectDrawn.clear();
            for (const auto& entry : model)
                expectChildren.push_back(made[entry.second]->getName());
            for (const auto& entry : model)
                if (entry.first < 0) expectDrawn.push_back(made[entry.second]->getName());
            expectDrawn.push_back("root");
            for (const auto& entry : model)
                if (entry.first >= 0) expectDrawn.push_back(made[entry.second]->getName());
            log.clear();
            Renderer renderer;
            if (op % 2) root->visit(renderer, AffineTransform::IDENTITY); // walks before the list is read
            ASSERT_EQ(childNames(root.get()), expectChildren) << "op " << op;
            if (op % 2) {
                ASSERT_EQ(log, expectDrawn) << "op " << op;
            }
        }
    }
    for (const auto& entry : model)
        EXPECT_EQ(made[entry.second]->getParent(), root.get());
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    for (const auto& node : made)
        EXPECT_EQ(node->getParent(), nullptr);
}
