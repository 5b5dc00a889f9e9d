/*
 * Plays a battle by sending touch events to the view, with act as the per-frame entry. It advances
 * the frame counter that the cooldowns and the tap release are measured against, lifts a finished
 * tap, lets an open dialog take precedence, and otherwise picks weapons, items and a target. One
 * finger stays down on the target across frames while a second one taps slots. Positions are kept
 * in design coordinates and turned into pixels when a touch is sent.
 */
#include "AutoPlayer.h"

#include <cmath>

#include "RunReport.h"
#include "battle/BattleHud.h"
#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameUIItemSlot.h"
#include "data/GameDataCenter.h"
#include "data/TableRecords.h"
#include "engine/platform/View.h"
#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"

namespace host {
namespace {

// Separate ids let a slot be tapped and released while the aiming touch stays down.
constexpr intptr_t kAimFinger = 1;
constexpr intptr_t kTapFinger = 2;
// The ship's strip of the screen never fires; aim a little beyond it.
constexpr float kNoFireStrip = 262.f;

// Depth-first search that tests root itself before its children, so the first exact match in tree
// order wins; a null root gives null.
engine::Node* findNamed(engine::Node* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = findNamed(child, name)) return hit;
    return nullptr;
}

bool visibleOnScreen(engine::Node* node)
{
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// What a glance at a weapon tells: damage per second, and whether it can fire now or soon.
float firepower(const PlayerWeapon* w)
{
    // The 0.02 floor keeps a zero rate from dividing by zero: attack 10 at rate 0.5 gives 20, at
    // rate 0 it gives 500.
    if (!w || !w->mRecord) return 0.f;
    const float rate = w->mShootRate > 0.02f ? w->mShootRate : 0.02f;
    const float shots = w->mWeaponID == 104 ? 3.f : 1.f;
    return float(w->mRecord->mAttack()) * shots / rate;
}

// A negative mBulletMax counts as never empty. A missing weapon has no ammo, which makes
// manageWeapons treat an empty hand as dry.
bool hasAmmo(const PlayerWeapon* w)
{
    if (!w || !w->mRecord) return false;
    if (w->mBulletMax < 0 || w->mBulletCount > 0) return true;
    // An empty paid magazine refills when the shot is paid for; only worth it with gold to spare.
    return w->mReloadType == 3 && GameDataCenter::getInstance()->getGold() >= w->mReloadPrice * 3;
}

// Returns 0 when the node has no item slot component; manageItems has a non-zero id in hand by
// then, so 0 cannot match.
int itemIdOf(engine::Node* slotNode)
{
    auto* slot = dynamic_cast<GameUIItemSlot*>(slotNode->getComponent("GameUIItemSlot"));
    return slot ? slot->mItemID : 0;
}

} // namespace

void AutoPlayer::fingerDown(engine::View& view, const engine::Vec2& at)
{
    engine::Vec2 px = view.designToPixel(at);
    intptr_t ids[1] = {kAimFinger};
    float xs[1] = {px.x}, ys[1] = {px.y};
    view.handleTouchesBegin(1, ids, xs, ys);
    mAiming = true;
    mAimAt = at;
}

void AutoPlayer::fingerMove(engine::View& view, const engine::Vec2& at)
{
    engine::Vec2 px = view.designToPixel(at);
    intptr_t ids[1] = {kAimFinger};
    float xs[1] = {px.x}, ys[1] = {px.y};
    view.handleTouchesMove(1, ids, xs, ys);
    mAimAt = at;
}

// Does nothing when the finger is already up, so callers may use it every idle frame.
void AutoPlayer::fingerUp(engine::View& view)
{
    if (!mAiming) return;
    engine::Vec2 px = view.designToPixel(mAimAt);
    intptr_t ids[1] = {kAimFinger};
    float xs[1] = {px.x}, ys[1] = {px.y};
    view.handleTouchesEnd(1, ids, xs, ys);
    mAiming = false;
}

// Sends just the press. act sends the release on its next call, so the game runs a frame with the
// finger down.
void AutoPlayer::tap(engine::View& view, const engine::Vec2& at)
{
    engine::Vec2 px = view.designToPixel(at);
    intptr_t ids[1] = {kTapFinger};
    float xs[1] = {px.x}, ys[1] = {px.y};
    view.handleTouchesBegin(1, ids, xs, ys);
    mTapAt = at;
    mTapUpFrame = mFrame + 1;
}

// True means the press was sent, not that the game reacted. On false the callers leave their
// cooldown alone and try again on a later frame.
bool AutoPlayer::tapNode(engine::View& view, engine::Node* root, const std::string& name)
{
    if (mTapUpFrame >= 0) return false; // one tap at a time, as one thumb would
    engine::Node* node = findNamed(root, name);
    if (!node || !visibleOnScreen(node)) return false;
    engine::Size size = node->getContentSize();
    tap(view, node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    return true;
}

void AutoPlayer::act(engine::View& view)
{
    ++mFrame;
    // Released before any decision, so the tapping finger is free again for this frame's choices;
    // -1 means no tap is pending.
    if (mTapUpFrame >= 0 && mFrame >= mTapUpFrame) {
        engine::Vec2 px = view.designToPixel(mTapAt);
        intptr_t ids[1] = {kTapFinger};
        float xs[1] = {px.x}, ys[1] = {px.y};
        view.handleTouchesEnd(1, ids, xs, ys);
        mTapUpFrame = -1;
    }
    GameMainManager* battle = GameMainManager::getInstance();
    if (battle && mReport)
        mReport->noteBattle(battle->mBattleTime, battle->mPlayer ? battle->mPlayer->mHP : 0);
    // Checked before the game state, so dialogs are answered whether or not fighting is under way.
    if (battle && playDialogs(view, *battle)) return;
    if (battle && battle->mGameState == 1 && battle->mPlayer) {
        if (mReport) mReport->noteBattleStart();
        if (mRollPending) noteRollOutcome(*battle);
        playBattle(view, *battle);
        return;
    }
    // No fight to play: let go, so that the held touch does not carry on into whatever comes next.
    fingerUp(view);
}

// The lowest score wins; aim is left untouched when nothing qualifies.
bool AutoPlayer::chooseTarget(GameMainManager& battle, engine::Vec2& aim) const
{
    const float right = YmAutoScale::mAutoWidth - 4.f;
    const float top = YmAutoScale::mAutoHeight - 4.f;
    EnemyLogic* best = nullptr;
    float bestScore = 0.f;
    engine::Vec2 bestAim;
    for (EnemyLogic* e : battle.mEnemyList) {
        if (!e || e->mIsDead || !e->canAttack()) continue;
        engine::Rect box = e->GetWorldRect();
        engine::Vec2 centre(box.getMidX(), box.getMidY());
        engine::Vec2 at = battle.mGameLayer ? battle.mGameLayer->convertToWorldSpace(centre) : centre;
        if (at.x <= kNoFireStrip || at.x > right || at.y < 4.f || at.y > top) continue;
        // The nearest to the ship is the most urgent, then whoever is shooting at it; a wounded one is
        // worth finishing.
        float score = at.x + 0.2f * float(e->mHP > 0 ? std::min(e->mHP, 2000) : 0);
        // A shooter at x 600 with 500 HP scores 600 + 100 - 350 = 350 and beats a non-shooter at x
        // 400 with 100 HP, which scores 420.
        if (e->mEnemyData && e->mEnemyData->mBullet() != 0) score -= 350.f;
        // The first candidate needs the null test, since a positive score would never be below the
        // initial 0. Ties keep the earlier enemy.
        if (!best || score < bestScore) {
            best = e;
            bestScore = score;
            bestAim = at;
        }
    }
    if (!best) return false;
    aim = bestAim;
    return true;
}

void AutoPlayer::playBattle(engine::View& view, GameMainManager& battle)
{
    // Weapons go before items because both share the tapping finger: a switch made here blocks an
    // item tap until a later frame.
    manageWeapons(view, battle);
    manageItems(view, battle);
    engine::Vec2 aim;
    if (!chooseTarget(battle, aim)) {
        fingerUp(view);
        return;
    }
    // Press once, then drag as the target changes or moves; an unchanged aim point sends no event.
    if (!mAiming)
        fingerDown(view, aim);
    else if (aim != mAimAt)
        fingerMove(view, aim);
}

void AutoPlayer::manageWeapons(engine::View& view, GameMainManager& battle)
{
    if (mFrame < mNextSlotTry || !battle.mUIManager) return;
    PlayerLogic* ship = battle.mPlayer;
    PlayerWeapon* current = ship->mCurWeapon;
    int bestSlot = 0;
    float bestPower = 0.f;
    // Slots are numbered from 1, as in the HUD node names, while mWeapons is indexed from 0. Equal
    // power keeps the lower slot.
    for (int slot = 1; slot <= PlayerLogic::kSlotCount; ++slot) {
        PlayerWeapon* w = ship->mWeapons[slot - 1];
        if (!hasAmmo(w)) continue;
        float power = firepower(w);
        if (power > bestPower) {
            bestPower = power;
            bestSlot = slot;
        }
    }
    if (!bestSlot) return;
    PlayerWeapon* best = ship->mWeapons[bestSlot - 1];
    // Switch when the magazine is dry, or when a clearly stronger weapon is ready again.
    const bool dry = !hasAmmo(current);
    // The 25% margin avoids swapping between near equals: against a current 100, a 120 is ignored
    // and a 125 is taken.
    if (best == current || (!dry && bestPower < firepower(current) * 1.25f)) return;
    if (tapNode(view, battle.mUIManager->GetHudNode(), "Weapon_" + std::to_string(bestSlot)))
        mNextSlotTry = mFrame + 20;
}

void AutoPlayer::manageItems(engine::View& view, GameMainManager& battle)
{
    if (mFrame < mNextItemTry || !battle.mUIManager) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    int onField = 0, close = 0;
    for (EnemyLogic* e : battle.mEnemyList) {
        if (!e || e->mIsDead || !e->canAttack()) continue;
        ++onField;
        // An enemy without an owner node falls back to the origin and so counts as close.
        engine::Vec2 at = e->getOwner() ? e->getOwner()->getPosition() : engine::Vec2();
        if (at.x < YmAutoScale::mAutoWidth * 0.55f) ++close;
    }
    const float hp = battle.mPlayer->GetHPPercent();
    // Heal when hurt, slow or auto-fire when crowded, strike a big wave: the item a player reaches for.
    int want = 0;
    // The first matching case decides alone. At 30% health the choice is 201 even with eight
    // enemies on the field, and if 201 is not in stock nothing else is tried.
    if (hp < 0.35f)
        want = 201;
    else if (close >= 5 && battle.mSlowTimeLeft <= 0.f)
        want = 202;
    else if (hp < 0.5f && onField >= 4 && battle.mPlayer->mAutoShootTime <= 0.f)
        want = 203;
    else if (onField >= 7)
        want = 204;
    if (!want || profile->getItemLevel(want) < 1 || profile->getItemCount(want) < 1) return;
    // The wanted item may sit in any of the four slots, so they are searched by item id. The long
    // pause starts once the tap is really sent.
    for (int slot = 1; slot <= 4; ++slot) {
        engine::Node* hud = battle.mUIManager->GetHudNode();
        engine::Node* node = findNamed(hud, "Item_" + std::to_string(slot));
        if (!node) continue;
        if (itemIdOf(node) != want) continue;
        if (tapNode(view, hud, "Item_" + std::to_string(slot))) mNextItemTry = mFrame + 135;
        return;
    }
}

} // namespace host
