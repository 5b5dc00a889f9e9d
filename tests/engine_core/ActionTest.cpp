/*
 * Drives actions on a node by hand-sized frames and checks the node's state after each one. A test
 * starts actions with runAction, advances time with step, then reads position, rotation, opacity,
 * logs or reference counts. Since time moves on through step alone, the expected values follow
 * from simple fractions of each duration. The later tests turn to lifetime: actions that remove
 * their own node or another's in the middle of a frame, and bookkeeping that passes from one
 * target to the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
// Gives each test a running scene with one node in it. Both pointers are plain and own nothing:
// the node lives through its parent, so a test that takes it out of the scene and still reads it
// must retain it first.
class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Records every progress value and whether stop came.
struct Probe : ActionInterval {
    // Sets the duration before handing the object to the autorelease pool, so the caller gets a
    // ready action it doesn't own. The two pointers are borrowed and are written during later
    // frames, so the vector and the counter must outlive the action.
    static Probe* make(float d, std::vector<float>* ts, int* stops)
    {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->mTs = ts;
        p->mStops = stops;
        p->autorelease();
        return p;
    }
    void update(float t) override { mTs->push_back(t); }
    // Counts the call, then passes it on so that the base class still does its own stopping. The
    // count is what lets tests tell one stop from two.
    void stop() override
    {
        ++*mStops;
        ActionInterval::stop();
    }
    std::vector<float>* mTs;
    int* mStops;
};
} // namespace

TEST_F(ActionTest, AbsoluteActionsValuesAtChosenTimes)
{
    node->setPosition(0, 0);
    node->setScale(2.f, 1.f);
    node->setOpacity(255);
    node->runAction(MoveTo::create(1.f, Vec2(100, -40)));
    node->runAction(ScaleTo::create(1.f, 1.f, 0.5f));
    node->runAction(FadeTo::create(1.f, 55));
    // A quarter of the way: x is 100 * 0.25 = 25, scale x is 2 - 1 * 0.25 = 1.75, and opacity is
    // 255 - 200 * 0.25 = 205. The three actions run side by side on different properties.
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(25, -10));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.75f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.875f);
    EXPECT_EQ(node->getOpacity(), 205);
    // Three more quarters complete the second exactly, so the end values must be met and the
    // finished actions must have left the node.
    step(0.25f, 3);
    EXPECT_EQ(node->getPosition(), Vec2(100, -40));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RotateToTakesTheShorterArc)
{
    struct Case {
        float from, to, atHalf, end;
    };
    // The turn is brought into the range -180 to 180 and added to the start, and the sum is not
    // wrapped: from 350 to 10 is +20, so it passes 360 and ends at 370. From -90 to 180 would be
    // +270, so it goes -90 instead and ends at -180. Exactly 180 stays clockwise. A start of 720
    // is first reduced to 0, hence 45 at the half and not 765.
    const Case cases[] = {
        {0, 90, 45, 90},      {350, 10, 360, 370}, {10, 350, 0, -10},      {0, 180, 90, 180},
        {180, 360, 270, 360}, {720, 90, 45, 90},   {-90, 180, -135, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.f, c.to));
        step(0.5f);
        EXPECT_NEAR(node->getRotation(), c.atHalf, 1e-3);
        step(0.5f);
        EXPECT_NEAR(node->getRotation(), c.end, 1e-3);
    }
}

TEST_F(ActionTest, SequenceOfRotateToZeroHalfFullLoopsAFullCircleClockwise)
{
    // rotate to 0 at once, to 180 over 1 s, to 360 over 1 s, forever.
    auto* seq = Sequence::create(RotateTo::create(0.f, 0.f), RotateTo::create(1.f, 180.f),
                                 RotateTo::create(1.f, 360.f), nullptr);
    node->runAction(RepeatForever::create(seq));
    std::vector<float> seen;
    // Twelve frames of 0.25 s make 3 s: one whole 2 s loop and half of the next. The first
    // rotation takes no time, so the first frame already shows 45.
    for (int i = 0; i < 12; ++i) {
        step(0.25f);
        seen.push_back(node->getRotation());
    }
    // Compared as directions: the loop restarts from 360, which is 0.
    const float expected[] = {45, 90, 135, 180, 225, 270, 315, 0, 45, 90, 135, 180};
    // Adding 720 before fmod keeps a negative angle from giving a negative remainder. The
    // tolerance allows for rounding that builds up over the loops.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(std::fmod(seen[i] + 720.f, 360.f), expected[i], 1e-3) << "frame " << i;
}

TEST_F(ActionTest, CompositesOwnTheirActionsAndRefuseBadLists)
{
    RefPtr<FiniteTimeAction> a(DelayTime::create(0.5f)), b(MoveBy::create(1.5f, Vec2(1, 0)));
    // Lets the pool drop its references now, so that the count read next comes from the holders
    // that remain. Otherwise the later drain would lower the count by itself and hide a leak.
    AutoreleasePool::shared().drain();
    const unsigned before = a->getReferenceCount();
    {
        RefPtr<Sequence> seq(Sequence::create(a.get(), b.get(), nullptr));
        RefPtr<Spawn> spawn(Spawn::create(std::vector<FiniteTimeAction*>{a.get(), b.get()}));
        ASSERT_NE(seq.get(), nullptr);
        ASSERT_NE(spawn.get(), nullptr);
        EXPECT_FLOAT_EQ(seq->getDuration(), 2.0f);   // one after another
        EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f); // together: the longest
        EXPECT_EQ(seq->getActions(), (std::vector<FiniteTimeAction*>{a.get(), b.get()}));
        // One reference from the sequence and one from the spawn; sharing an action between the
        // two is fine here because neither is run.
        EXPECT_EQ(a->getReferenceCount(), before + 2);
    }
    AutoreleasePool::shared().drain(); // the composites go, and let go of their actions
    EXPECT_EQ(a->getReferenceCount(), before);
    // The vector form is used because in the variadic form nullptr ends the list, so a null in the
    // middle could not be expressed.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // The valid action comes before the null, so a create that retained while it was still
    // checking would show up in the count below.
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{a.get(), nullptr}), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, b.get()}), nullptr);
    EXPECT_EQ(a->getReferenceCount(), before); // a refused list retains nothing
}

TEST_F(ActionTest, SequenceAndSpawnTimingWithCallbacksInPlace)
{
    std::vector<std::string> log;
    node->setPosition(0, 0);
    // Runs for 1.5 s in total, since the callbacks take no time. "a" fires in the very frame that
    // ends the first move, and "b" in the one that ends the delay.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                     CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { log.push_back("b"); }),
                                     MoveBy::create(0.5f, Vec2(0, 10)), nullptr));
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 0));
    EXPECT_TRUE(log.empty());
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The second move begins at this moment with no time left over for it, so the node has not
    // moved yet.
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    // A big frame finishes what is left in order.
    step(5.f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));

    // Starts from (10, 10), so half of the 100 gives x = 60 while the shorter fade is already
    // complete.
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), FadeTo::create(0.5f, 0), nullptr));
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(60, 10));
    EXPECT_EQ(node->getOpacity(), 0);
    // The node counts the spawn as one action, and it stays until its longest part has ended.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheGivenCount)
{
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }), nullptr), 4));
    step(0.25f, 2);
    EXPECT_EQ(calls, 2);
    // Seven frames have now passed, but the count stops at the four rounds asked for.
    step(0.25f, 5);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, TagsFindAndStop)
{
    Action* a = node->runAction(MoveBy::create(1.f, Vec2(1, 0)));
    a->setTag(7);
    Action* b = node->runAction(MoveBy::create(1.f, Vec2(0, 1)));
    b->setTag(7);
    Action* c = node->runAction(DelayTime::create(1.f));
    c->setTag(8);
    // With two actions under the same tag, the one added first is found. Stopping by tag removes
    // that one alone, which brings the second into view.
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), c);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseCurves)
{
    struct Case {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float atQuarter;
    };
    // With rate 2 at t = 0.25: in gives 0.25^2 = 0.0625, and out gives 0.25^(1/2) = 0.5. Inout
    // doubles t to 0.5, squares it and halves the result, which is 0.125. The lambdas capture
    // nothing, so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"in", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2.f); }, 0.0625f},
        {"out", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2.f); }, 0.5f},
        {"inout", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2.f); }, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        node->runAction(c.make(MoveTo::create(1.f, Vec2(100, 0))));
        step(0.25f);
        EXPECT_NEAR(node->getPositionX(), 100 * c.atQuarter, 1e-3);
        step(0.75f);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    }
}

TEST_F(ActionTest, CustomIntervalGetsProgressAndOneStop)
{
    std::vector<float> ts;
    int stops = 0;
    node->runAction(Probe::make(1.f, &ts, &stops));
    // The fifth frame comes after the end and must add neither a value nor a second stop. Quarters
    // are exact in binary, so the values can be compared with ==.
    step(0.25f, 5);
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
    EXPECT_EQ(stops, 1);

    ts.clear();
    stops = 0;
    node->runAction(Probe::make(1.f, &ts, &stops));
    step(0.25f);
    node->stopAllActions(); // removal stops it too
    EXPECT_EQ(stops, 1);
    step(0.25f);
    EXPECT_EQ(ts.size(), 1u);
}

TEST_F(ActionTest, PausedNodeHoldsItsActions)
{
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    node->pause();
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    node->resume();
    // The half second spent paused is not caught up: had it counted, x would be 100 here.
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
}

TEST_F(ActionTest, RemoveSelfAndStoppingOthersMidFrameAreSafe)
{
    Node* other = Node::create();
    scene->addChild(other);
    // Both nodes are about to lose their parent, and these references keep them readable for the
    // checks that follow.
    node->retain();
    other->retain();
    other->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    // At 0.25 s one frame removes another target and then the target whose sequence is still being
    // run, so the manager's list changes while it is being walked.
    node->runAction(Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create([other] { other->removeFromParent(); }),
                                     RemoveSelf::create(), nullptr));
    // Waits behind the sequence on the same node, so it has to go as well when the node is
    // removed.
    node->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    step(0.25f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    node->release();
    other->release();
    step(0.25f, 2); // both nodes are gone; nothing of theirs may run
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(scene), 0u);
}

TEST_F(ActionTest, ShowHideAndInstantFirstStep)
{
    node->runAction(Hide::create());
    // A frame of zero length is enough for an instant action to take effect.
    step(0.f);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));
    step(0.25f);
    EXPECT_FALSE(node->isVisible());
    step(0.25f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, ActionThatRemovesItsNodeFromInsideCompositesStopsOnce)
{
    // The probe's last update removes the node, which stops the composite and the probe with it.
    struct Remover : Probe {
        // Records first, so the value 1 is in the list before the removal sets off the stop. The
        // composite is still in the middle of its own step at that moment.
        void update(float t) override
        {
            Probe::update(t);
            if (t >= 1.f) getTarget()->removeFromParent();
        }
    };
    using Wrap = FiniteTimeAction* (*)(FiniteTimeAction*, std::vector<float>*);
    // Each wrapper has work left when the probe ends: the sequence has a callback that would add
    // -1, the spawn has a delay up to 2 s, and the repeat has two more rounds. Any of it running
    // on would change ts or the stop count.
    const Wrap wraps[] = {
        [](FiniteTimeAction* a, std::vector<float>* ts) -> FiniteTimeAction* {
            return Sequence::create(a, CallFunc::create([ts] { ts->push_back(-1.f); }), nullptr);
        },
        [](FiniteTimeAction* a, std::vector<float>*) -> FiniteTimeAction* {
            return Spawn::create(a, DelayTime::create(2.f), nullptr);
        },
        [](FiniteTimeAction* a, std::vector<float>*) -> FiniteTimeAction* { return Repeat::create(a, 3); },
    };
    for (Wrap wrap : wraps) {
        std::vector<float> ts;
        int stops = 0;
        auto* remover = new Remover();
        remover->initWithDuration(0.5f);
        remover->mTs = &ts;
        remover->mStops = &stops;
        remover->autorelease();
        Node* n = Node::create();
        n->retain();
        scene->addChild(n);
        n->runAction(wrap(remover, &ts));
        step(0.25f, 3);
        EXPECT_EQ(n->getParent(), nullptr);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(ts, (std::vector<float>{0.5f, 1.f})); // nothing after the removal ran
        n->release();
    }
}

// Targets come and go (each hit's effects); the manager hands a finished target's entry to the next one,
// which must start with its own paused state and no action of the last.
TEST_F(ActionTest, ATargetsEntryPassesCleanToTheNext)
{
    RefPtr<Node> first(Node::create());
    scene->addChild(first.get());
    first->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    // Leaves the paused state set at the time of removal, which is what could leak into the next
    // target.
    first->pause();
    first->removeFromParent(); // clean-up: its entry is given up
    step(0.1f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Node* next = Node::create();
        scene->addChild(next);
        next->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
        EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
        step(0.25f);
        EXPECT_FLOAT_EQ(next->getPositionY(), 5.f) << "not paused as the last target was";
        step(0.25f);
        EXPECT_FLOAT_EQ(next->getPositionY(), 10.f);
        EXPECT_EQ(next->getNumberOfRunningActions(), 0u);
        // The first target's action moved along x and this one moves along y, so any x here would
        // come from the old action.
        EXPECT_FLOAT_EQ(next->getPositionX(), 0.f);
    }
    EXPECT_FLOAT_EQ(first->getPositionX(), 0.f) << "a cleaned-up target's action never ran on";
}
