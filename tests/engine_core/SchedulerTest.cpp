/*
 * Pins down the order in which Scheduler runs callbacks and how pausing, rescheduling, removal and
 * time scale affect it. The plain tests drive a local Scheduler by hand: callbacks append to a log
 * or raise a counter, update advances time, and the outcome is compared. The last two run through
 * the engine fixture instead, where a scene's nodes and actions are advanced by step.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
// Has no state of its own; its address is what tells one scheduled target from another.
struct Target : Ref {
    Target() = default;
};
} // namespace

TEST(Scheduler, UpdatesRunByPriorityThenSchedulingOrderAndSkipPaused)
{
    Scheduler s;
    std::vector<std::string> log;
    Target t[5];
    s.scheduleUpdate(&t[0], 5, false, [&](float) { log.push_back("p5 first"); });
    s.scheduleUpdate(&t[1], -3, false, [&](float) { log.push_back("p-3"); });
    s.scheduleUpdate(&t[2], 5, false, [&](float) { log.push_back("p5 second"); });
    s.scheduleUpdate(&t[3], 0, true, [&](float) { log.push_back("paused"); });
    s.scheduleUpdate(&t[4], 0, false, [&](float) { log.push_back("p0"); });
    s.update(0.1f);
    // Lower numbers run first, and equal ones in the order they were scheduled.
    EXPECT_EQ(log, (std::vector<std::string>{"p-3", "p0", "p5 first", "p5 second"}));

    log.clear();
    s.resumeTarget(&t[3]);
    s.pauseTarget(&t[0]);
    s.update(0.1f);
    // The resumed target runs before "p0": it was scheduled earlier at the same priority, and
    // being paused did not cost it its place.
    EXPECT_EQ(log, (std::vector<std::string>{"p-3", "paused", "p0", "p5 second"}));
}

TEST(Scheduler, KnownTargetKeepsItsPauseWhenRescheduled)
{
    Scheduler s;
    Target t;
    int calls = 0;
    s.scheduleUpdate(&t, 0, false, [&](float) { ++calls; });
    s.pauseTarget(&t);
    // Passes false for paused, yet the target stays paused: for a target already known, its
    // present state wins over the argument. The timer added next follows the same rule.
    s.scheduleUpdate(&t, 1, false, [&](float) { ++calls; });
    s.schedule([&](float) { ++calls; }, &t, 0.f, false, "timer");
    s.update(0.1f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&t);
    s.update(0.1f);
    // One call from the update and one from the timer. The update scheduled first was replaced, or
    // this would be 3.
    EXPECT_EQ(calls, 2);
    s.unscheduleAllForTarget(&t);
    s.update(0.1f);
    EXPECT_EQ(calls, 2);
}

TEST(Scheduler, ReschedulingKeepsPlaceAtSamePriorityAndMovesAtAnother)
{
    Scheduler s;
    Target a, b;
    std::vector<std::string> log;
    s.scheduleUpdate(&a, 0, false, [&](float) { log.push_back("a"); });
    s.scheduleUpdate(&b, 0, false, [&](float) { log.push_back("b"); });
    s.scheduleUpdate(&a, 0, false, [&](float) { log.push_back("a2"); });
    s.update(0.1f);
    s.scheduleUpdate(&b, -1, false, [&](float) { log.push_back("b3"); });
    s.update(0.1f);
    // Scheduling a again at the same priority keeps its place and also its first callback, so "a2"
    // is not logged. Moving b to -1 does install the new callback and puts it ahead of a.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b3", "a"}));
}

TEST(Scheduler, CallbackReschedulingItsOwnTargetIsSafe)
{
    Scheduler s;
    Target t;
    std::string big(256, 'x'); // captured state that would be freed if replaced mid-call
    int calls = 0;
    s.scheduleUpdate(&t, 0, false, [&, big](float) {
        // Same priority, so this changes nothing; the empty callback does not take over.
        s.scheduleUpdate(&t, 0, false, [](float) {});
        s.scheduleUpdate(&t, 3, false, [&, big](float) { calls += static_cast<int>(big.size()); });
        calls += static_cast<int>(big.size());
    });
    s.update(0.1f);
    s.update(0.1f);
    // The first update adds 256 from the running callback, the second 256 from its replacement. A
    // replacement that already ran in the first frame would make it 768.
    EXPECT_EQ(calls, 512);
}

// Targets come and go every frame; the entries of one that is dropped serve the next, which must start
// with its own paused state, its own callback and its place by its own scheduling.
TEST(Scheduler, ADroppedTargetsEntriesPassCleanToTheNext)
{
    Scheduler s;
    std::vector<std::string> log;
    Target keep, gone[3], next[3];
    s.scheduleUpdate(&keep, 0, false, [&](float) { log.push_back("keep"); });
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        s.scheduleUpdate(&gone[round], 0, false, [&](float) { log.push_back("gone"); });
        // Leaves a paused state behind, which the next target must not inherit.
        s.pauseTarget(&gone[round]);
        s.update(0.1f);
        s.unscheduleAllForTarget(&gone[round]);
        s.update(0.1f); // the sweep frees the entries for reuse
        s.scheduleUpdate(&next[round], 0, false,
                         [&, round](float) { log.push_back("next" + std::to_string(round)); });
        log.clear();
        s.update(0.1f);
        // Grows by one each round: in round 1 the log must be keep, next0, next1, with nothing
        // from the dropped targets.
        std::vector<std::string> expected{"keep"};
        for (int r = 0; r <= round; ++r)
            expected.push_back("next" + std::to_string(r));
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(s.isTargetPaused(&next[round]));
        EXPECT_FALSE(s.isTargetPaused(&gone[round])) << "a dropped target is forgotten";
    }
    // Pausing one target after all the reuse must silence that one alone, which shows that no two
    // share an entry.
    s.pauseTarget(&next[0]);
    log.clear();
    s.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"keep", "next1", "next2"}));
}

TEST(Scheduler, TimeScaleMultipliesEveryDt)
{
    Scheduler s;
    Target t;
    float seen = 0;
    s.scheduleUpdate(&t, 0, false, [&](float dt) { seen = dt; });
    s.setTimeScale(0.2f);
    s.update(0.5f);
    // 0.5 s scaled by 0.2 gives 0.1.
    EXPECT_FLOAT_EQ(seen, 0.1f);
    s.setTimeScale(-3.f);
    s.update(0.5f);
    // A negative scale acts as zero. The callback still runs, as seen changed from 0.1, but time
    // never goes backwards.
    EXPECT_EQ(seen, 0.f);
}

TEST(Scheduler, ChangesDuringUpdateAreSafe)
{
    Scheduler s;
    Target a, b, c;
    std::vector<std::string> log;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        log.push_back("a");
        s.unscheduleUpdate(&b); // later entry removed: not called this frame
        s.unscheduleUpdate(&a); // itself
        s.scheduleUpdate(&c, -1, false, [&](float) { log.push_back("c"); }); // joins next frame
    });
    s.scheduleUpdate(&b, 1, false, [&](float) { log.push_back("b"); });
    s.update(0.1f);
    s.update(0.1f);
    // Frame one logs only "a", although c has the lower priority number; frame two logs only "c",
    // since a and b are both gone.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(Scheduler, TimersHonourIntervalDelayRepeatAndKeys)
{
    Scheduler s;
    Target t;
    int every = 0, once = 0, thrice = 0;
    s.schedule([&](float) { ++every; }, &t, 0.25f, false, "every");
    // The arguments after the target are interval, repeat and delay. Repeat counts the calls after
    // the first, so 0 gives one call here and 2 gives three on the next line.
    s.schedule([&](float) { ++once; }, &t, 0.f, 0, 0.45f, false, "once");
    s.schedule([&](float) { ++thrice; }, &t, 0.f, 2, 0.f, false, "thrice");
    // Steps of 0.125 are exact in binary, so the sums carry no rounding error. The 0.25 timer
    // fires on every second step, four times in all.
    for (int i = 0; i < 8; ++i)
        s.update(0.125f); // 1.0 s
    EXPECT_EQ(every, 4);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_TRUE(s.isScheduled("every", &t));
    // A timer that has used up its repeats is no longer scheduled, without a call to unschedule.
    EXPECT_FALSE(s.isScheduled("once", &t));
    s.unschedule("every", &t);
    s.update(1.f);
    EXPECT_EQ(every, 4);
    // A big frame runs an interval timer once per interval it covered.
    s.schedule([&](float) { ++every; }, &t, 0.25f, false, "every");
    s.update(1.f);
    // The single 1 s update covers four intervals of 0.25, which adds 4 to the earlier 4.
    EXPECT_EQ(every, 8);
}

using NodeScheduling = EngineTest;

TEST_F(NodeScheduling, GlobalTimeScaleSlowsActionsToo)
{
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    step(0.5f);
    // A 0.5 s step at half speed is 0.25 s of a 1 s move over 100 units.
    EXPECT_FLOAT_EQ(n->getPositionX(), 25.f);
}

TEST_F(NodeScheduling, NodeUpdatePriorityOrder)
{
    Scene* scene = runScene();
    std::vector<int> order;
    struct Updating : Node {
        std::vector<int>* log;
        int id;
        void update(float) override { log->push_back(id); }
    };
    for (int i = 0; i < 3; ++i) {
        auto* n = new Updating();
        // Neither field has a default, so both must be set before the first step calls update.
        n->log = &order;
        n->id = i;
        n->autorelease();
        scene->addChild(n);
        // Node 1 gets -10 and runs first; nodes 0 and 2 tie at 100 and keep their scheduling
        // order, hence 1, 0, 2.
        n->scheduleUpdateWithPriority(i == 1 ? -10 : 100);
    }
    step(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}
