#include "LazyPlayers.h"

#include "battle/PlayerLogic.h"
#include "game/BattleView.h"

namespace host {

void LazyPlayer::playBattle(engine::View& view, const BattleView&)
{
    // Halfway between the ship's no-fire strip and the far edge, at half height.
    const engine::Size screen = BattleView::Screen();
    const float x = PlayerLogic::kFireMinX + (screen.width - PlayerLogic::kFireMinX) * 0.5f;
    mHand.hold(view, engine::Vec2(x, screen.height * 0.5f));
}

} // namespace host
