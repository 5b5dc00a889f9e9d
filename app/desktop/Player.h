#pragma once
// The host's players (--player KIND): each acts only through the touch events
// a finger makes, never on game state. They share how the battle's dialogs are
// answered and how touches are made; they differ in how they fight:
//   steady  an expert: sees every enemy and the tables, reacts every frame (SteadyPlayer.h)
//   human   what the screen shows, four decisions a second, an unsteady aim (HumanPlayer.h)
//   lazy    one finger held in the middle of the lane (LazyPlayers.h)
//   idle    never touches the battle (LazyPlayers.h)
//   random  a tap at a random point of the screen twice a second (RandomPlayer.h)
#include <cstdint>
#include <memory>
#include <string>

#include "DialogAnswerer.h"
#include "TouchHand.h"

namespace engine {
class View;
}
class BattleView;

namespace host {

class RunReport;

class Player {
public:
    virtual ~Player() = default;
    /// Decides and delivers this frame's touches, before the frame runs.
    virtual void act(engine::View& view) = 0;
    /// True while a battle with dialogs is still on screen: its result dialogs still wait for an answer.
    virtual bool waitingOnDialogs() const = 0;
};

/// The player of that kind (null for an unknown one); seed drives its own randomness.
std::unique_ptr<Player> makePlayer(const std::string& kind, RunReport* report, uint32_t seed);

/// What every kind does alike: the frame's bookkeeping, the report, the dialogs; the fight is its own.
class BattlePlayer : public Player {
public:
    explicit BattlePlayer(RunReport* report) : mReport(report), mDialogs(report) {}

    void act(engine::View& view) final;
    bool waitingOnDialogs() const final;

protected:
    /// This frame's touches in a running battle with no dialog up.
    virtual void playBattle(engine::View& view, const BattleView& battle) = 0;

    TouchHand mHand;
    int mFrame = 0; ///< frames this player has acted on, from 1

private:
    RunReport* mReport;
    DialogAnswerer mDialogs;
};

} // namespace host
