#pragma once
// The two players who hardly play: `lazy` holds one finger still in the
// middle of the lane the enemies come down, and never switches weapon or uses
// an item; `idle` never touches the battle at all. Both answer the dialogs as
// every player does.
#include "Player.h"

namespace host {

class LazyPlayer : public BattlePlayer {
public:
    using BattlePlayer::BattlePlayer;

protected:
    void playBattle(engine::View& view, const BattleView& battle) override;
};

class IdlePlayer : public BattlePlayer {
public:
    using BattlePlayer::BattlePlayer;

protected:
    void playBattle(engine::View&, const BattleView&) override {}
};

} // namespace host
