// The one frame clock: fixed steps out of measured time, a bounded catch-up
// after a stall, and the constants every host and the director share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/app/Director.h"
#include "engine/core/FrameClock.h"

using engine::FixedStepClock;
using engine::kFrameInterval;

TEST(FrameClock, TheIntervalIsOneFortyFifthAndTheDirectorStartsWithIt)
{
    EXPECT_DOUBLE_EQ(kFrameInterval, 1.0 / 45.0);
    EXPECT_EQ(engine::kDefaultFrameWidth, 1136);
    EXPECT_EQ(engine::kDefaultFrameHeight, 640);
    EXPECT_GT(engine::kMaxCatchUpSteps, 1);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), kFrameInterval);
}

TEST(FrameClock, StepsComeOutOfMeasuredTimeWhole)
{
    struct Case {
        const char* what;
        double elapsed;
        int steps;
    };
    const Case cases[] = {
        {"less than a step", kFrameInterval * 0.5, 0},
        {"the rest of that step", kFrameInterval * 0.5, 1},
        {"exactly one step", kFrameInterval, 1},
        {"two and a half", kFrameInterval * 2.5, 2},
        {"the half left over plus a half", kFrameInterval * 0.5, 1},
        {"nothing", 0.0, 0},
        {"a clock running backwards", -1.0, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    FixedStepClock clock;
    for (const Case& c : cases)
        EXPECT_EQ(clock.advance(c.elapsed), c.steps) << c.what;
}

TEST(FrameClock, AStallRunsAtMostTheCatchUpStepsAndDropsTheRest)
{
    for (double stall : {1.0, 60.0, 1e12, std::numeric_limits<double>::infinity()}) {
        FixedStepClock clock(kFrameInterval, 4);
        EXPECT_EQ(clock.advance(stall), 4) << stall;
        // The debt beyond the catch-up is gone: the next short wait gives at most one step.
        EXPECT_LE(clock.advance(kFrameInterval * 0.99), 1) << stall;
        EXPECT_EQ(clock.advance(0), 0) << stall;
        EXPECT_LE(clock.untilNextStep(), kFrameInterval) << stall;
        EXPECT_GE(clock.untilNextStep(), 0.0) << stall;
    }
}

TEST(FrameClock, ARealTimeRunKeepsPaceWithoutDrift)
{
    // Ten seconds of irregular frames (7 ms to 31 ms) give 450 steps, give or take the one in flight.
    FixedStepClock clock;
    int steps = 0;
    double t = 0;
    for (int i = 0; t < 10.0; ++i) {
        const double frame = 0.007 + 0.024 * ((i * 37) % 100) / 100.0;
        t += frame;
        steps += clock.advance(frame);
    }
    EXPECT_NEAR(steps, std::floor(t / kFrameInterval), 1.0);
}

TEST(FrameClock, ResetForgetsTheDebtAndTheWaitIsAStepAgain)
{
    FixedStepClock clock;
    clock.advance(kFrameInterval * 0.75);
    EXPECT_NEAR(clock.untilNextStep(), kFrameInterval * 0.25, 1e-12);
    clock.reset();
    EXPECT_DOUBLE_EQ(clock.untilNextStep(), kFrameInterval);
    EXPECT_EQ(clock.advance(kFrameInterval * 0.75), 0);
}
