#pragma once
// A player as the balance is meant for (--player human). It sees only what the
// screen shows: the enemies on screen, the health bars they show after a hit,
// its own hull, magazines and item counts as the HUD prints them; never exact
// health or table values. It decides four times a second, after a short and
// varying reaction, and its aim misses the middle of an enemy by some 25
// design units. Between decisions its finger drags on the way the target was
// seen to move between the last two looks, as a hand follows what it aims at.
//   Aim: the nearest enemy past the ship's no-fire strip; one it has seen shoot
//        (a shot appearing next to it, or a beam drawn from it) or a wounded one
//        (its bar under 60 %) counts as nearer; it stays on a target unless
//        another is much nearer.
//   Weapons: the one the battle starts with (the player's choice in the
//        store); when its magazine shows empty, the latest other weapon with
//        shots, and back once the main one shows a few again.
//   Items: the repair kit under 35 % of the hull, slow time when five enemies
//        are in the near half, automatic fire when hurt and crowded, the
//        strike against seven or more.
#include <set>
#include <utility>
#include <vector>

#include "Player.h"
#include "SeededChance.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class BattleView;

namespace host {

class HumanPlayer : public BattlePlayer {
public:
    HumanPlayer(RunReport* report, uint32_t seed);

    /// One enemy as the screen shows it.
    struct Seen {
        engine::Node* node = nullptr;
        engine::Vec2 at;        ///< middle of its body, design units
        float barShown = 1.f;   ///< the fraction its health bar shows; 1 while no bar is up
        bool beamDrawn = false; ///< a beam drawn from it now
        bool shoots = false;    ///< seen shooting at the ship
    };
    /// The enemies of the battle that are on screen, as a glance finds them; `shoots` is left to the caller.
    static std::vector<Seen> look(const BattleView& battle);
    /// The enemy shots on screen (what flies at the ship from the enemies), as a glance finds them.
    static std::vector<std::pair<engine::Node*, engine::Vec2>> lookAtShots(const BattleView& battle);

protected:
    void playBattle(engine::View& view, const BattleView& battle) override;

private:
    void decide(engine::View& view, const BattleView& battle);
    /// Marks in seen the enemies it has watched shoot: beams now, and the shots new since the last look
    /// (each put down to the enemy nearest to where it appeared).
    void noteShooters(const BattleView& battle, std::vector<Seen>& seen);
    void aim(const std::vector<Seen>& seen, int framesSinceLastLook);
    bool switchWeapon(engine::View& view, const BattleView& battle);
    bool useItem(engine::View& view, const BattleView& battle, const std::vector<Seen>& seen);

    SeededChance mChance;
    int mNextDecision = 0; ///< frame of the next look at the screen
    float mDecisionClock = 0.f;
    int mMoveAt = -1;       ///< frame on which the finger goes where the last decision chose
    bool mWantHold = false; ///< the last decision: hold at mWantAt, or lift
    engine::Vec2 mWantAt;
    engine::Vec2 mDrift; ///< design units a frame the finger drags on by, from the last two looks
    int mDecidedOn = 0;  ///< frame of the last look
    engine::Node* mTarget = nullptr;
    engine::Vec2 mTargetSeenAt; ///< where the target was at the last look
    int mNextSlotTry = 0, mNextItemTry = 0;
    int mMainSlot = 0;                  ///< the slot selected when the battle started
    std::set<engine::Node*> mShooters;  ///< enemies seen shooting, while they stay in sight
    std::set<engine::Node*> mShotsSeen; ///< the shots of the last look
};

} // namespace host
