/*
 * Drives skeleton::Animation by hand over the small armatures of skeleton_test::heroData and
 * checks poses, weights, play counts and events at known times. Time moves only through
 * advanceTime, which appends its event records to the vector it is given; computePose then gives
 * the pose for the moment reached. The tests go from single clips to fades, time scaling,
 * stopping, extreme steps and the reuse of dropped states. Records in `events` keep their
 * animation state alive, which the last test depends on.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "engine/skeleton/Animation.h"

using namespace skeleton;

namespace {

// `hero` refers into `data` and `anim` points at `hero`, so the three must stay declared in this
// order.
class AnimationFixture : public ::testing::Test {
protected:
    SkeletonData data = skeleton_test::heroData();
    const ArmatureData& hero = data.armatures.at(0);
    Animation anim{&hero};
    std::vector<AnimationEventRecord> events;

    void step(float seconds, float dt = 0.05f)
    {
        // Whole steps avoid drift from accumulating the float step.
        int n = static_cast<int>(seconds / dt + 0.5f);
        // The count was rounded, not cut: 0.35 / 0.05 may come out just under 7 in float and still
        // has to give 7 steps.
        for (int i = 0; i < n; ++i)
            anim.advanceTime(dt, &events);
    }
    int count(EventType type) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.type == type;
        return n;
    }
    // Writes a record as its type, with a colon and the frame event's name if it has one. A frame
    // event with an empty name therefore still ends in a colon, as in "sound:".
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(eventTypeName(e.type) + (e.frameEvent ? ":" + e.frameEvent->name : ""));
        return out;
    }
    // Computes a fresh pose on each call and does not advance time. A bone name that is not found
    // gives no usable index, and at() throws instead of reading outside the pose.
    Transform bone(const char* name)
    {
        Pose p;
        anim.computePose(p);
        return p.bones.at(static_cast<size_t>(hero.findBone(name)));
    }
};

} // namespace

TEST_F(AnimationFixture, InterpolatesKeyFramesAtChosenTimes)
{
    anim.play("Idle");
    struct {
        float at, bodyY;
    } linear[] = {{0, 0}, {0.25f, -2.5f}, {0.5f, -5}, {1.0f, -10}, {1.5f, -5}};
    float now = 0;
    anim.advanceTime(0, nullptr);
    for (auto c : linear) {
        // The table holds absolute times while advanceTime takes a step, so only the difference
        // from the last row is passed.
        anim.advanceTime(c.at - now, nullptr);
        now = c.at;
        EXPECT_NEAR(bone("body").y, c.bodyY, 1e-4) << "t=" << c.at;
    }

    // easeIn from 0 to -90 degrees: half way through time is a quarter of the way.
    anim.play("atk", 0);
    anim.advanceTime(0, nullptr);
    // Ease-in squares the progress: 0.5 becomes 0.25, and a quarter of -90 degrees is -22.5.
    anim.advanceTime(0.5f, nullptr);
    Transform arm = bone("arm");
    EXPECT_NEAR(arm.rotation, -22.5f, 1e-3);
    EXPECT_NEAR(arm.scaleX, 1.25f, 1e-4);
    EXPECT_NEAR(arm.scaleY, 1.f, 1e-6);
    Pose p;
    anim.computePose(p);
    int gun = hero.findSlot("gun");
    EXPECT_EQ(p.slotDisplay[gun], 1); // switched at frame 5
    EXPECT_NEAR(p.slotColor[gun].g, 0, 1e-6);
    anim.advanceTime(-0.2f, nullptr); // a negative step is ignored
    EXPECT_NEAR(bone("arm").rotation, -22.5f, 1e-3);
}

TEST_F(AnimationFixture, CountsPlaysAndCompletesAfterTheLastLoop)
{
    AnimationState* s = anim.play("Walk", 0); // 0.4 s, three times
    ASSERT_NE(s, nullptr);
    step(0.35f);
    EXPECT_EQ(count(EventType::LoopComplete), 0);
    step(0.1f);
    EXPECT_EQ(count(EventType::LoopComplete), 1);
    EXPECT_EQ(s->getCurrentPlayTimes(), 1);
    step(0.7f); // 1.15 s: still in the third loop
    EXPECT_EQ(count(EventType::Complete), 0);
    EXPECT_TRUE(s->isPlaying());
    // 1.25 s is past the end of three passes of 0.4 s. The last pass reports Complete in place of
    // LoopComplete, so three plays give two LoopComplete and one Complete.
    step(0.1f);
    EXPECT_EQ(count(EventType::LoopComplete), 2);
    EXPECT_EQ(count(EventType::Complete), 1);
    EXPECT_TRUE(s->isComplete());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(s->getCurrentPlayTimes(), 3);
    EXPECT_NEAR(bone("root").x, 40, 1e-3); // holds the last frame
    // Going on after the end must not report the completion again.
    step(1.0f);
    EXPECT_EQ(count(EventType::Complete), 1);
    EXPECT_EQ(anim.play("nope"), nullptr);
}

TEST_F(AnimationFixture, ForeverLoopsReportEveryLoopAndBoundHugeSteps)
{
    AnimationState* s = anim.play("Idle"); // 2 s, forever
    // Three loops end at 6 s; the extra 0.1 s keeps rounding from putting the third end just out
    // of reach.
    step(6.1f, 0.1f);
    EXPECT_EQ(count(EventType::LoopComplete), 3);
    EXPECT_EQ(count(EventType::Complete), 0);
    EXPECT_EQ(s->getPlayTimes(), 0);
    events.clear();
    anim.advanceTime(10000.f, &events); // 5000 loops at once
    // The events of one step are capped, but the play count is not: 3 earlier loops plus 10000 / 2
    // = 5000 give at least 5003.
    EXPECT_LE(count(EventType::LoopComplete), 65);
    EXPECT_GE(s->getCurrentPlayTimes(), 5003);
}

TEST_F(AnimationFixture, FadesInWithRisingWeightAndOutTheClipItReplaces)
{
    AnimationState* walk = anim.play("Walk"); // the data's fade-in: 0.4 s
    // Even a step of zero starts the clip, so start and fadeIn are reported before any time
    // passes.
    anim.advanceTime(0, &events);
    EXPECT_EQ(names(), (std::vector<std::string>{"start", "fadeIn"}));
    // Each 0.1 s adds 0.1 / 0.4 = 0.25 to the weight; the fifth row checks that it stays at 1.
    struct {
        float dt, weight;
    } fades[] = {{0.1f, 0.25f}, {0.1f, 0.5f}, {0.1f, 0.75f}, {0.1f, 1.f}, {0.1f, 1.f}};
    for (auto f : fades) {
        anim.advanceTime(f.dt, &events);
        EXPECT_NEAR(walk->getWeight(), f.weight, 1e-4);
    }
    EXPECT_EQ(count(EventType::FadeInComplete), 1);
    EXPECT_GT(walk->getCurrentTime(), 0.f);

    // Idle body pose at 0.5 s, then atk fades in over 0.2 s and Idle fades out, held.
    anim.play("Idle", 0);
    step(0.5f);
    EXPECT_EQ(anim.getStates().size(), 1u); // Walk dropped at once (no fade)
    EXPECT_NEAR(bone("body").y, -5, 1e-4);
    events.clear();
    AnimationState* idle = anim.getLastAnimationState();
    anim.play("atk", 0.2f);
    // Half of the 0.2 s fade: Idle is held at -5 with weight 0.5, which leaves -2.5 for the body.
    anim.advanceTime(0.1f, &events);
    EXPECT_NEAR(idle->getWeight(), 0.5f, 1e-4);
    EXPECT_NEAR(bone("body").y, -2.5f, 1e-4); // half of the held Idle pose
    // The end of the fade removes Idle from the states, so `idle` must not be relied on after this
    // step.
    anim.advanceTime(0.1f, &events);
    EXPECT_EQ(count(EventType::FadeOut), 1);
    EXPECT_EQ(count(EventType::FadeOutComplete), 1);
    EXPECT_EQ(anim.getStates().size(), 1u);
    EXPECT_EQ(anim.getLastAnimationState()->getName(), "atk");
}

TEST_F(AnimationFixture, TimeScaleAndDurationStretchTheClip)
{
    // Walk plays 3 x 0.4 = 1.2 s. Scale 2 halves that, scale 0.5 doubles it, and a duration of 0.8
    // s per pass gives 3 x 0.8 = 2.4 s; -1 keeps the clip's own length.
    struct Case {
        float timeScale, duration, completesAfter;
    } cases[] = {{1, -1, 1.2f}, {2, -1, 0.6f}, {0.5f, -1, 2.4f}, {1, 0.8f, 2.4f}};
    for (const Case& c : cases) {
        Animation a(&hero);
        a.setTimeScale(c.timeScale);
        AnimationState* s = a.play("Walk", 0, c.duration);
        std::vector<AnimationEventRecord> ev;
        int steps = static_cast<int>(c.completesAfter / 0.05f + 0.5f);
        // Stops one step short, for example after 23 of 24 steps, so the clip is shown to complete
        // neither early nor late.
        for (int i = 0; i < steps - 1; ++i)
            a.advanceTime(0.05f, &ev);
        EXPECT_FALSE(s->isComplete()) << c.timeScale << " " << c.duration;
        a.advanceTime(0.05f, &ev);
        EXPECT_TRUE(s->isComplete()) << c.timeScale << " " << c.duration;
    }
    Animation a(&hero);
    EXPECT_FLOAT_EQ(a.play("atk", 0, 2.0f)->getTotalTime(), 2.0f);
}

TEST_F(AnimationFixture, StopHoldsThePoseAndSilencesEvents)
{
    AnimationState* s = anim.play("Idle");
    step(0.5f);
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(s->isPlaying());
    events.clear();
    // Time passed in after a stop must change neither the playhead nor the pose, and must produce
    // no records.
    step(3.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(s->getCurrentTime(), 0.5f, 1e-4);
    EXPECT_NEAR(bone("body").y, -5, 1e-4);
    anim.play("atk", 0);
    EXPECT_TRUE(anim.isPlaying());
    // Unlike stop, clear drops the states altogether, so the body returns to its rest position of
    // 0.
    anim.clear();
    EXPECT_EQ(anim.getLastAnimationState(), nullptr);
    EXPECT_NEAR(bone("body").y, 0, 1e-6);
}

TEST_F(AnimationFixture, FrameEventsFireInOrderOncePerPass)
{
    anim.play("atk", 0);
    // Runs past the end of the clip, so an event fired a second time after the end would show up
    // in the list.
    step(1.2f, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"start", "animationFrameEvent:begin", "boneFrameEvent:fire",
                                                 "sound:", "animationFrameEvent:end", "complete"}));
    EXPECT_EQ(events[3].frameEvent->sound, "shot.ogg");
    EXPECT_EQ(events[2].frameEvent->bone, "gun");

    // A single-pose clip completes on its first advance.
    const ArmatureData& tiny = data.armatures.at(1);
    Animation t(&tiny);
    AnimationState* pose = t.play("Pose");
    std::vector<AnimationEventRecord> ev;
    t.advanceTime(0.02f, &ev);
    EXPECT_TRUE(pose->isComplete());
    // The single step reports both the start and the completion, in that order.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].type, EventType::Complete);
}

TEST_F(AnimationFixture, AbsurdSpeedsAndStepsStaySane)
{
    // The rows are a huge time scale, a tiny duration, an infinite step, a NaN step, a NaN scale,
    // and a huge scale together with a huge step. The last number is the play count, where 0 means
    // forever.
    struct Case {
        float timeScale, duration, dt;
        int playTimes;
    } cases[] = {
        {1e30f, -1, 0.02f, 0},
        {1, 1e-30f, 0.02f, 0},
        {1, -1, std::numeric_limits<float>::infinity(), 0},
        {1, -1, std::nanf(""), 3},
        {std::nanf(""), -1, 0.02f, 3},
        {1e30f, -1, 1e30f, 3},
    };
    for (const Case& c : cases) {
        Animation a(&hero);
        a.setTimeScale(c.timeScale);
        AnimationState* s = a.play("Walk", 0, c.duration, c.playTimes);
        std::vector<AnimationEventRecord> ev;
        for (int i = 0; i < 50; ++i)
            a.advanceTime(c.dt, &ev);
        Pose p;
        a.computePose(p);
        EXPECT_TRUE(std::isfinite(p.bones[0].x)) << c.timeScale << " " << c.duration << " " << c.dt;
        // Allows 70 records per step on average, 3500 in all, so a step cannot emit one record for
        // each of its countless loops.
        EXPECT_LE(ev.size(), 50u * 70u);
        // A count that overflowed could turn negative; the forever rows have no upper limit to
        // check.
        EXPECT_GE(s->getCurrentPlayTimes(), 0);
        if (c.playTimes > 0) {
            EXPECT_LE(s->getCurrentPlayTimes(), c.playTimes);
        }
    }
    // A forever loop keeps counting across the playhead's rebasing.
    Animation a(&hero);
    AnimationState* s = a.play("Walk", 0, -1, 0);
    for (int i = 0; i < 10; ++i)
        a.advanceTime(1e5f, nullptr);                  // 250,000 loops each
    EXPECT_NEAR(s->getCurrentPlayTimes(), 2500000, 1); // 0.4 is not exact in float
    EXPECT_LT(s->getCurrentTime(), 0.4f);
}

TEST_F(AnimationFixture, ReplayReusesADroppedStateOnlyWhenNothingHoldsIt)
{
    // Compares a played state with one built directly from the same arguments, then advances both
    // by the same steps. Anything left from the state's earlier use shows up as a difference. The
    // first round compares them before any time has passed.
    auto expectFresh = [&](AnimationState* s, float fade, float duration, int times) {
        AnimationState fresh(hero.findAnimation(s->getName()), fade, duration, times, 0, "");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s->getWeight(), fresh.getWeight());
            EXPECT_EQ(s->getFadeState(), fresh.getFadeState());
            EXPECT_EQ(s->getTimeScale(), fresh.getTimeScale());
            EXPECT_EQ(s->getCurrentTime(), fresh.getCurrentTime());
            EXPECT_EQ(s->getCurrentPlayTimes(), fresh.getCurrentPlayTimes());
            EXPECT_EQ(s->getPlayTimes(), fresh.getPlayTimes());
            EXPECT_EQ(s->isPlaying(), fresh.isPlaying());
            EXPECT_EQ(s->isFadeOutDone(), fresh.isFadeOutDone());
            EXPECT_TRUE(s->mPauseFadeIn && s->mPauseFadeOut);
            anim.advanceTime(0.15f, &events);
            fresh.advance(0.15f, nullptr);
        }
    };

    AnimationState* atk = anim.play("atk", 0, 2.0f, 1);
    // Changes the scale and a pause flag on purpose, so that a reuse that fails to reset them is
    // caught by expectFresh.
    atk->setTimeScale(3);
    atk->mPauseFadeOut = false;
    step(1); // its start and complete records now hold it
    AnimationState* idle = anim.play("Idle", 0);
    // With a fade of 0 the replaced clip is dropped at once. The records in `events` still refer
    // to atk, so its object must not be handed out for Walk and must keep its name.
    AnimationState* walk = anim.play("Walk", 0); // atk and Idle dropped; the records still hold atk
    EXPECT_NE(walk, atk);
    EXPECT_EQ(atk->getName(), "atk");

    AnimationState* again = anim.play("atk", 0.3f, 1.2f, 2);
    // Comparing the pointers shows that the object itself was reused, not that an equal one was
    // made.
    EXPECT_EQ(again, idle); // nothing held the dropped Idle
    expectFresh(again, 0.3f, 1.2f, 2);

    // Destroys the records and with them the last hold on atk, which makes its object free for the
    // next play.
    events.clear();
    AnimationState* last = anim.play("Idle", 0, -1, 4);
    EXPECT_EQ(last, atk); // released with the records
    EXPECT_EQ(last->getName(), "Idle");
    expectFresh(last, 0, -1, 4);
    EXPECT_EQ(anim.getStates().size(), 1u);
}
