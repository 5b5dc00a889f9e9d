/*
 * Checks when components on nodes hear enter, start, update and exit, how name lookups walk the
 * node tree, and how the engine creates and switches scenes. Probes write "tag:Event" strings to
 * one shared log, and the tests compare it, order included, with what they expect. A typical test
 * builds a scene, hands it to the engine and steps the harness. The switch waits for the next
 * frame, so whatever is added before the first step enters together with the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "support/Harness.h"

using engine::Node;
using fwtest::Log;
using fwtest::Probe;

namespace {

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    // A shown scene with one node "Owner" under the main layer.
    Node* ShowSceneWith(Probe* probe)
    {
        YmScene* scene = YmEngine::getInstance()->createComponentScene(nullptr);
        Node* owner = Node::create();
        owner->setName("Owner");
        if (probe) owner->addComponent(probe);
        scene->mMainLayer->addChild(owner);
        // The switch is left to the next frame, so a caller can still add components or children
        // to the returned node. The node belongs to the scene graph; the pointer is borrowed.
        YmEngine::getInstance()->loadScene(scene);
        return owner;
    }
    kftest::Harness h;
};

TEST_F(ComponentTest, EnterThenStartBeforeFirstUpdateThenExit)
{
    Probe* p = Probe::create("a");
    ShowSceneWith(p);
    EXPECT_TRUE(Log().empty()); // the switch happens at the next frame
    h.Step(3);
    // Three frames ran, but the log holds a single "a:Update" because the probe does not log its
    // later updates; mUpdates gives the real number.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Enter", "a:Start", "a:Update"}));
    EXPECT_EQ(p->mUpdates, 3);
    EXPECT_FLOAT_EQ(p->mDeltaTime, kftest::Harness::kFrame);
    engine::Director::getInstance()->reset();
    EXPECT_EQ(Log().back(), "a:Exit");
}

TEST_F(ComponentTest, NodeOutsideTheRunningSceneGetsNothing)
{
    // The RefPtr keeps the node, and with it the probe, alive over the steps: no parent holds it,
    // and the autorelease pool empties between frames.
    engine::RefPtr<Node> loose(Node::create());
    Probe* p = Probe::create("loose");
    loose->addComponent(p);
    ShowSceneWith(nullptr);
    h.Step(3);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(p->mStarted);
}

// What decides is whether the node had a component when it entered the scene. "scheduled" did, so
// a later component is started and updated; "unscheduled" entered bare, and adding one afterwards
// brings it no updates.
TEST_F(ComponentTest, AttachToRunningNodeUpdatesOnlyWhenAlreadyScheduled)
{
    Probe* first = Probe::create("first", "ProbeA");
    Node* scheduled = ShowSceneWith(first);
    h.Step();
    Node* unscheduled = Node::create();
    YmEngine::getInstance()->getCurrentScene()->mMainLayer->addChild(unscheduled); // enters with no component
    Log().clear();

    Probe* late = Probe::create("late", "ProbeB");
    scheduled->addComponent(late);
    Probe* never = Probe::create("never");
    unscheduled->addComponent(never);
    h.Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"late:Start", "late:Update"}));
    EXPECT_EQ(never->mUpdates, 0);
}

TEST_F(ComponentTest, ReattachRunsStartAgainAndDetachLeavesTheBus)
{
    // Held here because removeComponent would otherwise drop the last reference, and the same
    // probe is attached again below.
    engine::RefPtr<Probe> p(Probe::create("p"));
    Node* owner = ShowSceneWith(p.get());
    h.Step();
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    ASSERT_TRUE(scene->isListening(p.get()));
    owner->removeComponent(p.get());
    EXPECT_FALSE(scene->isListening(p.get()));
    Log().clear();
    // With the count back at zero, the first update after the reattach shows up in the log again.
    p->mUpdates = 0;
    owner->addComponent(p.get());
    h.Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{"p:Start", "p:Update"}));
}

// A plain engine component (not a YmComponent) that counts its owner's enters and exits.
class EnterCounter : public engine::Component {
public:
    static EnterCounter* create()
    {
        // The object is autoreleased, so the caller must attach it or hold it in a RefPtr before
        // the pool drains.
        auto* c = new EnterCounter();
        c->autorelease();
        c->setName("EnterCounter");
        return c;
    }
    void onOwnerEnter() override { ++enters; }
    void onOwnerExit() override { ++exits; }
    int enters = 0, exits = 0;
};

TEST_F(ComponentTest, EveryComponentOfANodeHearsItsEnterAndExit)
{
    Probe* a = Probe::create("a", "ProbeA");
    Node* owner = ShowSceneWith(a);
    Probe* b = Probe::create("b", "ProbeB");
    ASSERT_TRUE(owner->addComponent(b));
    engine::RefPtr<EnterCounter> plain(EnterCounter::create());
    ASSERT_TRUE(owner->addComponent(plain.get()));
    // The node's own callback, set last, takes nothing from the components.
    int ownEnters = 0, ownExits = 0;
    owner->setOnEnterCallback([&] { ++ownEnters; });
    owner->setOnExitCallback([&] { ++ownExits; });
    h.Step(2);
    // Both enters come before any start. Start then runs right before a component's own first
    // update, so a has already updated when b starts: a first update must not count on a later
    // sibling being ready.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"a:Enter", "b:Enter", "a:Start", "a:Update", "b:Start", "b:Update"}));
    EXPECT_EQ(plain->enters, 1);
    EXPECT_EQ(ownEnters, 1);
    EXPECT_EQ(a->mUpdates, 2);
    EXPECT_EQ(b->mUpdates, 2);

    // Out of the scene and back: each hears both, once.
    engine::RefPtr<Node> keep(owner);
    Node* layer = owner->getParent();
    owner->removeFromParentAndCleanup(false);
    layer->addChild(owner);
    // No frame ran since the last check, so these exits and enters came straight from the removal
    // and the addChild.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Enter", "b:Enter", "a:Start", "a:Update", "b:Start",
                                               "b:Update", "a:Exit", "b:Exit", "a:Enter", "b:Enter"}));
    EXPECT_EQ(plain->exits, 1);
    EXPECT_EQ(plain->enters, 2);
    EXPECT_EQ(ownExits, 1);
    EXPECT_EQ(ownEnters, 2);

    // A detached component is told nothing more.
    owner->removeComponent(b);
    Log().clear();
    engine::Director::getInstance()->reset();
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Exit"}));
    EXPECT_EQ(plain->exits, 2);
    EXPECT_EQ(ownExits, 2);
}

TEST_F(ComponentTest, SecondComponentOfTheSameClassIsRefused)
{
    engine::RefPtr<Node> n(Node::create());
    EXPECT_TRUE(n->addComponent(Probe::create("one")));
    EXPECT_FALSE(n->addComponent(Probe::create("two")));
    EXPECT_EQ(static_cast<Probe*>(n->getComponent("Probe"))->mTag, "one");
}

TEST_F(ComponentTest, PathLookupsFollowTheWalkOrder)
{
    // Owner            children of a node are tested before descending into
    //   B              them one by one, so the deeper X (2) under B wins over
    //     C            the shallower X (1) under A.
    //       X (2)
    //     Label_Info_1
    //       Label_Num
    //   A
    //     X (1)
    Probe* p = Probe::create("p");
    Node* owner = ShowSceneWith(p);
    // Children are added in call order, and the lookups depend on it: B must be made before A for
    // the deeper X to win.
    auto make = [](Node* parent, const char* name, int tag) {
        Node* n = Node::create();
        n->setName(name);
        n->setTag(tag);
        parent->addChild(n);
        return n;
    };
    Node* b = make(owner, "B", 0);
    Node* a = make(owner, "A", 0);
    Node* c = make(b, "C", 0);
    make(c, "X", 2);
    make(a, "X", 1);
    Node* info = make(b, "Label_Info_1", 0);
    Node* num = make(info, "Label_Num", 7);
    h.Step();

    EXPECT_EQ(p->findChildNode("Owner"), owner);
    // B and A are tested and neither is X; then B is entered, C and Label_Info_1 fail, and C's
    // child X (2) matches before A is opened.
    EXPECT_EQ(p->findChildNode("X")->getTag(), 2);
    EXPECT_EQ(p->findChildNode("Label_Info_1/Label_Num"), num);
    EXPECT_EQ(p->findChildNode("Label_Num/Label_Info_1"), nullptr);
    EXPECT_EQ(p->findChildNode("Missing"), nullptr);
    // The parent search covers the whole scene when the component has no file root.
    EXPECT_EQ(p->findParentNode("Owner"), owner);
    // With a file root set, findParentNode stays inside A's subtree: the X there has tag 1, and B,
    // its sibling, is out of reach. findChildNode is not bound by it and still finds C.
    p->mRootNode = a;
    EXPECT_EQ(p->findParentNode("X")->getTag(), 1);
    EXPECT_EQ(p->findParentNode("B"), nullptr);
    EXPECT_EQ(p->findParentNode("A"), a); // the file's top node itself
    EXPECT_EQ(p->findChildNode<engine::Node>("C"), c);
}

TEST_F(ComponentTest, ArgsAndWindowPoints)
{
    Probe* p = Probe::create("p");
    p->mArgs["n"] = engine::Value(5);
    // An absent key gives a null value that converts to 0 and "", so a missing argument can be
    // read without a check.
    EXPECT_TRUE(p->args("absent").isNull());
    EXPECT_EQ(p->args("absent").asInt(), 0);
    EXPECT_EQ(p->args("absent").asString(), "");
    EXPECT_EQ(p->args("n").asInt(), 5);
    // The arguments are fractions of the design size: 0.5 of 1024 is 512 and 0.5 of 576 is 288.
    engine::Vec2 centre = YmEngine::getWinPoint(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(centre.x, 512);
    EXPECT_FLOAT_EQ(centre.y, 288);
}

TEST(YmEngineRegistry, FirstRegistrationStaysAndUnknownNamesGiveNull)
{
    kftest::Harness h;
    YmEngine* e = YmEngine::getInstance();
    e->addComponentFunc("ProbeTwice", []() -> YmComponent* { return Probe::create("first", "ProbeTwice"); });
    e->addComponentFunc("ProbeTwice", []() -> YmComponent* { return Probe::create("second", "ProbeTwice"); });
    auto* made = static_cast<Probe*>(e->getComponent("ProbeTwice"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mTag, "first");
    EXPECT_EQ(e->getComponent("NoSuchComponent"), nullptr);
}

TEST(YmEngineScenes, LoadLevelOfAMissingFileShowsAnEmptyMainLayer)
{
    kftest::Harness h;
    YmEngine::getInstance()->loadLevel("Jsons/NoSuchFile.json");
    h.Step();
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    ASSERT_NE(scene->mMainLayer, nullptr);
    EXPECT_EQ(scene->mMainLayer->getName(), "MainLayer");
    EXPECT_EQ(scene->mMainLayer->getChildrenCount(), 0u);
    EXPECT_EQ(YmEngine::getInstance()->getCurrentLevelName(), "Jsons/NoSuchFile.json");
    // The 2 fits the scene and its main layer, with nothing beneath.
    EXPECT_EQ(YmEngine::getInstance()->printSceneGraph(nullptr, 0), 2);
}

} // namespace

namespace {

TEST(YmEngineScenes, ComponentLevelsLoadPushAndPop)
{
    kftest::Harness h;
    // This test has no fixture, so it clears the shared log itself for the count at the end.
    Log().clear();
    YmEngine* e = YmEngine::getInstance();
    e->addComponentFunc("ProbeLevel", []() -> YmComponent* { return Probe::create("level", "ProbeLevel"); });
    e->loadComponentLevel("ProbeLevel");
    h.Step(2);
    YmScene* first = e->getCurrentScene();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), first);
    EXPECT_NE(first->mMainLayer->getComponent("ProbeLevel"), nullptr);
    EXPECT_EQ(e->getCurrentLevelName(), "ProbeLevel");

    e->loadComponentLevel("NotRegisteredLevel"); // nothing happens
    EXPECT_EQ(e->getCurrentScene(), first);

    e->pushComponentLevel(Probe::create("pushed", "ProbePushed"), "Pushed");
    h.Step();
    YmScene* pushed = e->getCurrentScene();
    EXPECT_NE(pushed, first);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), pushed);
    e->popScene();
    h.Step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), first);
    // The count stays at one: being covered and then shown again does not start the component
    // anew.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "level:Start"), 1);
}

} // namespace
