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
    void playBattle(engine::View& view, const BattleView& battle) override;

private:
    bool chooseTarget(const BattleView& battle, engine::Vec2& aim) const;
    void manageWeapons(engine::View& view, const BattleView& battle);
    void manageItems(engine::View& view, const BattleView& battle);

    int mNextSlotTry = 0; ///< frame before which no new weapon switch is tried
    int mNextItemTry = 0; ///< frame before which no new item is tried
};

} // namespace host
