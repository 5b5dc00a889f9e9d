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
    const engine::Vec2 at(mChance.between(0.f, YmAutoScale::mAutoWidth),
                          mChance.between(0.f, YmAutoScale::mAutoHeight));
    if (mHand.tap(view, at)) mNextTap += kTapEvery;
}

} // namespace host
