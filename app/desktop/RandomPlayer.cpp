/*
 * Adds up play time frame by frame and taps a random point whenever the next due time is reached.
 */
#include "RandomPlayer.h"

#include "engine/core/FrameClock.h"
#include "game/BattleView.h"

namespace host {

namespace {
constexpr float kTapEvery = 0.5f;
}

void RandomPlayer::playBattle(engine::View& view, const BattleView&)
{
    mBattleSeconds += float(engine::kFrameInterval);
    if (mBattleSeconds < mNextTap) return;
    const engine::Size screen = BattleView::Screen();
    const float x = mChance.between(0.f, screen.width);
    const float y = mChance.between(0.f, screen.height);
    const engine::Vec2 at(x, y);
    // The due time moves on only when tap returns true; otherwise the next call tries a new point.
    if (mHand.tap(view, at)) mNextTap += kTapEvery;
}

} // namespace host
