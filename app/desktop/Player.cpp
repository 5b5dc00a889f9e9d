/*
 * Builds the player a kind name asks for and runs the frame steps all of them share. Each act()
 * counts the frame, readies the hand and reports the battle before dialogs get first call on the
 * finger. A running battle with a ship then goes to playBattle; otherwise the hand is released.
 */
#include "Player.h"

#include "HumanPlayer.h"
#include "LazyPlayers.h"
#include "RandomPlayer.h"
#include "RunReport.h"
#include "SteadyPlayer.h"
#include "game/BattleView.h"

namespace host {

std::unique_ptr<Player> makePlayer(const std::string& kind, RunReport* report, uint32_t seed)
{
    if (kind == "steady") return std::make_unique<SteadyPlayer>(report);
    if (kind == "human") return std::make_unique<HumanPlayer>(report, seed);
    if (kind == "lazy") return std::make_unique<LazyPlayer>(report);
    if (kind == "random") return std::make_unique<RandomPlayer>(report, seed);
    if (kind == "idle") return std::make_unique<IdlePlayer>(report);
    return nullptr;
}

void BattlePlayer::act(engine::View& view)
{
    ++mFrame;
    mHand.beginFrame(view);
    const BattleView seen = BattleView::Current();
    if (seen.present() && mReport)
        mReport->noteBattle(seen.seconds(), seen.shipHp(), seen.shipFullHp(),
                            seen.hasShip() && seen.running());
    // Comes after noteBattle, so health and time are still recorded on frames that a dialog takes.
    if (seen.present() && mDialogs.answer(view, seen, mHand, mFrame)) return;
    if (seen.running() && seen.hasShip()) {
        if (mReport) mReport->noteBattleStart();
        mDialogs.noteRollOutcome(seen);
        playBattle(view, seen);
        return;
    }
    mHand.release(view);
}

bool BattlePlayer::waitingOnDialogs() const
{
    return DialogAnswerer::battleDialogsUp();
}

} // namespace host
