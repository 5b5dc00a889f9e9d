#include "LazyPlayers.h"

#include "battle/PlayerLogic.h"
#include "framework/YmAutoScale.h"

namespace host {

void LazyPlayer::playBattle(engine::View& view, GameMainManager&)
{
    // Halfway between the ship's no-fire strip and the far edge, at half height.
    const float x = PlayerLogic::kFireMinX + (YmAutoScale::mAutoWidth - PlayerLogic::kFireMinX) * 0.5f;
    mHand.hold(view, engine::Vec2(x, YmAutoScale::mAutoHeight * 0.5f));
}

} // namespace host
