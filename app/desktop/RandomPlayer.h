#pragma once
// A player who does not look (--player random): twice a second it taps a
// random point of the whole screen (the HUD's buttons included); the point
// comes from the run's --seed.
#include "Player.h"
#include "SeededChance.h"

namespace host {

class RandomPlayer : public BattlePlayer {
public:
    RandomPlayer(RunReport* report, uint32_t seed) : BattlePlayer(report), mChance(seed, 0x72616e64u) {}

protected:
    void playBattle(engine::View& view, const BattleView& battle) override;

private:
    SeededChance mChance;
    float mBattleSeconds = 0.f; ///< of play seen by this player
    float mNextTap = 0.f;
};

} // namespace host
