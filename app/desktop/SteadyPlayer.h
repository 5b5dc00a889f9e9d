#pragma once
// The expert (--player steady, --autoplay): each frame it sees the whole
// battlefield and the tables behind it. It holds a finger on the most urgent
// enemy (the nearest, shooters first, a wounded one worth finishing), taps
// another weapon slot when the magazine is dry or a clearly stronger weapon is
// ready, and taps an item when it helps (heal when hurt, slow time or automatic
// fire when crowded, the strike against a big wave).
#include "Player.h"
#include "engine/core/Geometry.h"

namespace host {

class SteadyPlayer : public BattlePlayer {
public:
    using BattlePlayer::BattlePlayer;

protected:
    void playBattle(engine::View& view, GameMainManager& battle) override;

private:
    bool chooseTarget(GameMainManager& battle, engine::Vec2& aim) const;
    void manageWeapons(engine::View& view, GameMainManager& battle);
    void manageItems(engine::View& view, GameMainManager& battle);

    int mNextSlotTry = 0; ///< frame before which no new weapon switch is tried
    int mNextItemTry = 0; ///< frame before which no new item is tried
};

} // namespace host
