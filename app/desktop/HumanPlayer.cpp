#include "HumanPlayer.h"

#include <cmath>
#include <cstdio>

#include "ScreenReading.h"
#include "battle/EnemyLaserFx.h"
#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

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

/// "12/30" as the HUD prints it: 12; -1 for anything else (an unlimited magazine says so in words).
int shownCount(const engine::Label* label)
{
    int count = 0, max = 0;
    if (!label || std::sscanf(label->getString().c_str(), "%d/%d", &count, &max) != 2) return -1;
    return count;
}

float shownHull(const GameUIManager& hud)
{
    int hp = 0, full = 0;
    if (!hud.mHPLabel || std::sscanf(hud.mHPLabel->getString().c_str(), "%d/%d", &hp, &full) != 2 ||
        full <= 0)
        return 1.f;
    return float(hp) / float(full);
}

} // namespace

HumanPlayer::HumanPlayer(RunReport* report, uint32_t seed) : BattlePlayer(report), mChance(seed, 0x68756d61u)
{
    // A person's first look comes at some moment of the first quarter second.
    mNextDecision = 1 + int(mChance.between(0.f, kDecisionSeconds / float(engine::kFrameInterval)));
    mDecisionClock = float(mNextDecision) * float(engine::kFrameInterval);
}

float HumanPlayer::barFraction(engine::Node* enemyNode)
{
    for (engine::Node* child : enemyNode->getChildren()) {
        if (!child->getComponent("EnemyHPBar")) continue;
        // The bar fades out a moment after each hit; faded, it tells nothing.
        if (child->getOpacity() == 0 || !child->isVisible()) return 1.f;
        engine::Node* bar = child->getChildByName("Spr_HP");
        return bar ? bar->getScaleX() : 1.f;
    }
    return 1.f;
}

std::vector<HumanPlayer::Seen> HumanPlayer::look(GameMainManager& battle)
{
    std::vector<Seen> seen;
    for (EnemyLogic* e : battle.mEnemyList) {
        engine::Node* node = e ? e->getOwner() : nullptr;
        // A dying enemy is plain to see: it no longer needs shooting.
        if (!node || e->mIsDead || !shownOnScreen(node)) continue;
        const engine::Rect box = e->GetWorldRect();
        const engine::Vec2 middle(box.getMidX(), box.getMidY());
        Seen s;
        s.node = node;
        s.at = battle.mGameLayer ? battle.mGameLayer->convertToWorldSpace(middle) : middle;
        if (!insideScreen(s.at)) continue;
        s.barShown = barFraction(node);
        seen.push_back(s);
    }
    return seen;
}

std::vector<std::pair<engine::Node*, engine::Vec2>> HumanPlayer::lookAtShots(GameMainManager& battle)
{
    std::vector<std::pair<engine::Node*, engine::Vec2>> shots;
    if (!battle.mGameLayer) return shots;
    for (engine::Node* node : battle.mGameLayer->getChildren()) {
        if (!shownOnScreen(node)) continue;
        for (engine::Component* c : node->getComponents()) {
            auto* e = dynamic_cast<EnemyLogic*>(c);
            // What flies at the ship but is no enemy of the list: a shot.
            if (!e || e->IsListed() || e->mIsDead) continue;
            const engine::Vec2 at = battle.mGameLayer->convertToWorldSpace(node->getPosition());
            if (insideScreen(at)) shots.emplace_back(node, at);
            break;
        }
    }
    return shots;
}

bool HumanPlayer::beamDrawn(engine::Node* enemyNode)
{
    engine::Node* fxNode = enemyNode->getChildByName("LaserFX");
    if (!fxNode) return false;
    for (engine::Component* c : fxNode->getComponents())
        if (auto* fx = dynamic_cast<EnemyLaserFx*>(c))
            return fx->mBeam && shownOnScreen(fx->mBeam) && fx->mBeam->getOpacity() > 0;
    return false;
}

void HumanPlayer::noteShooters(GameMainManager& battle, std::vector<Seen>& seen)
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
        if (beamDrawn(s.node)) mShooters.insert(s.node);
        s.shoots = mShooters.count(s.node) != 0;
    }
}

void HumanPlayer::playBattle(engine::View& view, GameMainManager& battle)
{
    auto* hud = dynamic_cast<GameUIManager*>(battle.mUIManager);
    if (mFrame >= mNextDecision) {
        decide(view, battle, hud);
        mDecisionClock += kDecisionSeconds;
        mNextDecision = int(std::ceil(mDecisionClock / float(engine::kFrameInterval)));
    }
    if (mFrame < mMoveAt) return;
    if (mWantHold)
        mHand.hold(view, mWantAt + mDrift * float(mFrame - mDecidedOn));
    else
        mHand.release(view);
}

void HumanPlayer::decide(engine::View& view, GameMainManager& battle, GameUIManager* hud)
{
    std::vector<Seen> seen = look(battle);
    noteShooters(battle, seen);
    const int lastLook = mDecidedOn;
    mDecidedOn = mFrame;
    aim(seen, mFrame - lastLook);
    mMoveAt = mFrame + int(mChance.between(0.f, float(kMaxReactionFrames + 1)));
    if (!hud) return;
    // One thumb: a slot or an item at most per look, the other finger keeps firing.
    if (!switchWeapon(view, *hud)) useItem(view, *hud, seen);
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

bool HumanPlayer::switchWeapon(engine::View& view, GameUIManager& hud)
{
    if (mFrame < mNextSlotTry) return false;
    // The weapon the battle starts with is the one the player chose and upgraded in the store.
    if (!mMainSlot) mMainSlot = hud.mCurWeaponSlot;
    // What the slots show: a weapon's icon, unlocked, with its magazine count (or the word for unlimited).
    auto ready = [&](int slot) {
        GameUIWeaponSlot* s = hud.GetWeaponSlot(slot);
        return s && s->mWeaponID > 0 && s->mUnlocked && shownOnScreen(s->getOwner()) &&
               shownCount(s->mBulletLabel) != 0;
    };
    const int current = hud.mCurWeaponSlot;
    int want = 0;
    if (ready(mMainSlot)) {
        // Back to the main weapon once its magazine shows a few shots again.
        const int shots = shownCount(hud.GetWeaponSlot(mMainSlot)->mBulletLabel);
        if (current != mMainSlot && (shots < 0 || shots >= 3 || !ready(current))) want = mMainSlot;
    } else if (!ready(current)) {
        // Dry: the latest weapon that shows shots, until the main one is back.
        for (int slot = GameUIManager::kWeaponSlots; slot >= 1 && !want; --slot)
            if (slot != current && ready(slot)) want = slot;
    }
    if (!want || !mHand.tapNode(view, hud.GetWeaponSlot(want)->getOwner())) return false;
    mNextSlotTry = mFrame + kSlotPause;
    return true;
}

bool HumanPlayer::useItem(engine::View& view, GameUIManager& hud, const std::vector<Seen>& seen)
{
    if (mFrame < mNextItemTry) return false;
    int near = 0;
    for (const Seen& s : seen)
        if (s.at.x < YmAutoScale::mAutoWidth * 0.55f) ++near;
    const float hull = shownHull(hud);
    const int crowd = int(seen.size());
    auto wanted = [&](int item) {
        switch (item) {
        case 201:
            return hull < 0.35f;
        case 202:
            return near >= 5;
        case 203:
            return hull < 0.5f && crowd >= 4;
        case 204:
            return crowd >= 7;
        default:
            return false;
        }
    };
    for (int slot = 1; slot <= GameUIManager::kItemSlots; ++slot) {
        GameUIItemSlot* s = hud.GetItemSlot(slot);
        if (!s || !s->getOwner() || !shownOnScreen(s->getOwner())) continue;
        // A padlock on the slot, or no count ("x3") showing, and there is nothing to use.
        if (s->mLocker && s->mLocker->getOpacity() > 0 && shownOnScreen(s->mLocker)) continue;
        int count = 0;
        if (!s->mCountLabel || s->mCountLabel->getOpacity() == 0 ||
            std::sscanf(s->mCountLabel->getString().c_str(), "x%d", &count) != 1 || count < 1)
            continue;
        if (!wanted(s->mItemID)) continue;
        if (!mHand.tapNode(view, s->getOwner())) return false;
        mNextItemTry = mFrame + kItemPause;
        return true;
    }
    return false;
}

} // namespace host
