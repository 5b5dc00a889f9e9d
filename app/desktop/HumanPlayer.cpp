#include "HumanPlayer.h"

#include <cmath>

#include "ScreenReading.h"
#include "battle/PlayerLogic.h"
#include "data/TableCodes.h"
#include "engine/core/FrameClock.h"
#include "game/BattleView.h"

namespace host {
namespace {

constexpr float kDecisionSeconds = 0.25f;
constexpr int kMaxReactionFrames = 3;
constexpr float kAimSpread = 20.f; ///< per axis: some 25 units off the middle on average
// Touching closer to the ship than this fires nothing; a player learns to reach past it.
constexpr float kReach = PlayerLogic::kFireMinX + 20.f;
// Another enemy has to be this much nearer before the finger leaves its target.
constexpr float kStickiness = 120.f;
constexpr float kWoundedBar = 0.6f;
constexpr float kWoundedBonus = 150.f;
constexpr float kShooterBonus = 300.f;
// A shot first seen this close to an enemy came from it.
constexpr float kShotOrigin = 150.f;
constexpr int kSlotPause = 45, kItemPause = 135;

} // namespace

HumanPlayer::HumanPlayer(RunReport* report, uint32_t seed) : BattlePlayer(report), mChance(seed, 0x68756d61u)
{
    // A person's first look comes at some moment of the first quarter second.
    mNextDecision = 1 + int(mChance.between(0.f, kDecisionSeconds / float(engine::kFrameInterval)));
    mDecisionClock = float(mNextDecision) * float(engine::kFrameInterval);
}

std::vector<HumanPlayer::Seen> HumanPlayer::look(const BattleView& battle)
{
    std::vector<Seen> seen;
    for (const BattleView::Enemy& e : battle.enemies()) {
        // A dying enemy is plain to see: it no longer needs shooting (the view leaves it out).
        if (!e.shown || !insideScreen(e.at)) continue;
        Seen s;
        s.node = e.node;
        s.at = e.at;
        s.barShown = e.barShown;
        s.beamDrawn = e.beamDrawn;
        seen.push_back(s);
    }
    return seen;
}

std::vector<std::pair<engine::Node*, engine::Vec2>> HumanPlayer::lookAtShots(const BattleView& battle)
{
    std::vector<std::pair<engine::Node*, engine::Vec2>> shots;
    for (const BattleView::Shot& shot : battle.enemyShots())
        if (insideScreen(shot.at)) shots.emplace_back(shot.node, shot.at);
    return shots;
}

void HumanPlayer::noteShooters(const BattleView& battle, std::vector<Seen>& seen)
{
    // Out of sight, out of mind: a node gone from the screen may come back as another enemy.
    std::set<engine::Node*> inSight;
    for (const Seen& s : seen)
        inSight.insert(s.node);
    for (auto it = mShooters.begin(); it != mShooters.end();)
        it = inSight.count(*it) ? std::next(it) : mShooters.erase(it);
    std::set<engine::Node*> shotsNow;
    for (const auto& [shot, at] : lookAtShots(battle)) {
        shotsNow.insert(shot);
        if (mShotsSeen.count(shot)) continue;
        const Seen* from = nullptr;
        float nearest = kShotOrigin;
        for (const Seen& s : seen) {
            const float d = s.at.distance(at);
            if (d < nearest) {
                nearest = d;
                from = &s;
            }
        }
        if (from) mShooters.insert(from->node);
    }
    mShotsSeen = std::move(shotsNow);
    for (Seen& s : seen) {
        if (s.beamDrawn) mShooters.insert(s.node);
        s.shoots = mShooters.count(s.node) != 0;
    }
}

void HumanPlayer::playBattle(engine::View& view, const BattleView& battle)
{
    if (mFrame >= mNextDecision) {
        decide(view, battle);
        mDecisionClock += kDecisionSeconds;
        mNextDecision = int(std::ceil(mDecisionClock / float(engine::kFrameInterval)));
    }
    if (mFrame < mMoveAt) return;
    if (mWantHold)
        mHand.hold(view, mWantAt + mDrift * float(mFrame - mDecidedOn));
    else
        mHand.release(view);
}

void HumanPlayer::decide(engine::View& view, const BattleView& battle)
{
    std::vector<Seen> seen = look(battle);
    noteShooters(battle, seen);
    const int lastLook = mDecidedOn;
    mDecidedOn = mFrame;
    aim(seen, mFrame - lastLook);
    mMoveAt = mFrame + int(mChance.between(0.f, float(kMaxReactionFrames + 1)));
    if (!battle.hasHud()) return;
    // One thumb: a slot or an item at most per look, the other finger keeps firing.
    if (!switchWeapon(view, battle)) useItem(view, battle, seen);
}

void HumanPlayer::aim(const std::vector<Seen>& seen, int framesSinceLastLook)
{
    const Seen* best = nullptr;
    const Seen* current = nullptr;
    float bestScore = 0.f, currentScore = 0.f;
    for (const Seen& s : seen) {
        if (s.at.x < kReach) continue;
        const float score =
            s.at.x - (s.barShown < kWoundedBar ? kWoundedBonus : 0.f) - (s.shoots ? kShooterBonus : 0.f);
        if (!best || score < bestScore) {
            best = &s;
            bestScore = score;
        }
        if (s.node == mTarget) {
            current = &s;
            currentScore = score;
        }
    }
    if (current && currentScore - bestScore < kStickiness) best = current;
    if (!best) {
        mTarget = nullptr;
        mWantHold = false;
        return;
    }
    // A target seen at the last look too has shown which way it goes.
    mDrift = best->node == mTarget && framesSinceLastLook > 0
                 ? (best->at - mTargetSeenAt) * (1.f / float(framesSinceLastLook))
                 : engine::Vec2();
    mTarget = best->node;
    mTargetSeenAt = best->at;
    mWantHold = true;
    const float errX = mChance.normal(kAimSpread);
    const float errY = mChance.normal(kAimSpread);
    mWantAt = best->at + engine::Vec2(errX, errY);
    if (mWantAt.x < kReach) mWantAt.x = kReach;
}

bool HumanPlayer::switchWeapon(engine::View& view, const BattleView& battle)
{
    if (mFrame < mNextSlotTry) return false;
    // The weapon the battle starts with is the one the player chose and upgraded in the store.
    if (!mMainSlot) mMainSlot = battle.hudSelectedSlot();
    // What the slots show: a weapon's icon, unlocked, with its magazine count (or the word for unlimited).
    auto ready = [&](int slot) {
        const BattleView::HudWeaponSlot s = battle.hudWeaponSlot(slot);
        return s.weaponId > 0 && s.unlocked && shownOnScreen(s.node) && s.shotsShown != 0;
    };
    const int current = battle.hudSelectedSlot();
    int want = 0;
    if (ready(mMainSlot)) {
        // Back to the main weapon once its magazine shows a few shots again.
        const int shots = battle.hudWeaponSlot(mMainSlot).shotsShown;
        if (current != mMainSlot && (shots < 0 || shots >= 3 || !ready(current))) want = mMainSlot;
    } else if (!ready(current)) {
        // Dry: the latest weapon that shows shots, until the main one is back.
        for (int slot = BattleView::kWeaponSlots; slot >= 1 && !want; --slot)
            if (slot != current && ready(slot)) want = slot;
    }
    if (!want || !mHand.tapNode(view, battle.hudWeaponSlot(want).node)) return false;
    mNextSlotTry = mFrame + kSlotPause;
    return true;
}

bool HumanPlayer::useItem(engine::View& view, const BattleView& battle, const std::vector<Seen>& seen)
{
    if (mFrame < mNextItemTry) return false;
    int near = 0;
    for (const Seen& s : seen)
        if (s.at.x < BattleView::Screen().width * 0.55f) ++near;
    const float hull = battle.hudHull();
    const int crowd = int(seen.size());
    auto wanted = [&](int item) {
        switch (item) {
        case kRepairItemId:
            return hull < 0.35f;
        case kSlowTimeItemId:
            return near >= 5;
        case kAutoFireItemId:
            return hull < 0.5f && crowd >= 4;
        case kStrikeItemId:
            return crowd >= 7;
        default:
            return false;
        }
    };
    for (int slot = 1; slot <= BattleView::kItemSlots; ++slot) {
        const BattleView::HudItemSlot s = battle.hudItemSlot(slot);
        if (!s.node || !shownOnScreen(s.node)) continue;
        // A padlock on the slot, or no count ("x3") showing, and there is nothing to use.
        if (s.lockShown || s.countShown < 1) continue;
        if (!wanted(s.itemId)) continue;
        if (!mHand.tapNode(view, s.node)) return false;
        mNextItemTry = mFrame + kItemPause;
        return true;
    }
    return false;
}

} // namespace host
