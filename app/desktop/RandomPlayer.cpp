#include "RandomPlayer.h"

#include "engine/core/FrameClock.h"
#include "framework/YmAutoScale.h"

namespace host {

namespace {
constexpr float kTapEvery = 0.5f;
}

void RandomPlayer::playBattle(engine::View& view, GameMainManager&)
{
    mBattleSeconds += float(engine::kFrameInterval);
    if (mBattleSeconds < mNextTap) return;
    const float x = mChance.between(0.f, YmAutoScale::mAutoWidth);
    const float y = mChance.between(0.f, YmAutoScale::mAutoHeight);
    const engine::Vec2 at(x, y);
    if (mHand.tap(view, at)) mNextTap += kTapEvery;
}

} // namespace host
