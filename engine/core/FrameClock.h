#pragma once
// The game's one clock: logic always advances in steps of kFrameInterval, in
// the window, headless and in tests, so a script replayed by frame number does
// the same everywhere. The default frame size lives here too.
#include <algorithm>
#include <cmath>

namespace engine {

/// Seconds of game time per logic step (45 steps a second).
constexpr double kFrameInterval = 1.0 / 45.0;
/// Steps a host may run back to back to catch up after a stall; older debt is dropped.
constexpr int kMaxCatchUpSteps = 4;
/// The frame size a host uses when nobody asks for another (pixels).
constexpr int kDefaultFrameWidth = 1136;
constexpr int kDefaultFrameHeight = 640;

/// Turns measured real time into whole fixed steps. After a stall (a dragged
/// window, a debugger) at most maxSteps run and the rest of the debt is
/// dropped, so a slow machine slows the game down instead of spiralling.
class FixedStepClock {
public:
    explicit FixedStepClock(double step = kFrameInterval, int maxSteps = kMaxCatchUpSteps)
        : mStep(step), mMaxSteps(maxSteps)
    {
    }

    /// Adds elapsed real seconds; returns how many steps are due now (0..maxSteps).
    int advance(double elapsed)
    {
        // NaN or a clock running backwards adds nothing; a huge value no more than a full catch-up.
        if (elapsed > 0) mDebt += std::min(elapsed, mStep * (mMaxSteps + 1));
        int steps = 0;
        while (mDebt >= mStep && steps < mMaxSteps) {
            mDebt -= mStep;
            ++steps;
        }
        if (mDebt >= mStep) mDebt = std::fmod(mDebt, mStep); // the rest of a stall is dropped
        return steps;
    }
    /// Real seconds until the next step is due.
    double untilNextStep() const { return mDebt >= mStep ? 0.0 : mStep - mDebt; }
    /// Forgets the time owed (after a pause, so waking up is not a stall).
    void reset() { mDebt = 0; }
    double step() const { return mStep; }
    int maxSteps() const { return mMaxSteps; }

private:
    double mStep;
    int mMaxSteps;
    double mDebt = 0;
};

} // namespace engine
