#include "SteadyPlayer.h"

#include <algorithm>

#include "ScreenReading.h"
#include "battle/BattleHud.h"
#include "battle/EnemyLogic.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameUIItemSlot.h"
#include "data/GameDataCenter.h"
#include "data/TableCodes.h"
#include "data/TableRecords.h"
#include "engine/platform/View.h"
#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"

namespace host {
namespace {

// The ship's strip of the screen never fires; aim a little beyond it.
constexpr float kNoFireStrip = PlayerLogic::kFireMinX + 12.f;

// What a glance at a weapon tells: damage per second, and whether it can fire now or soon.
float firepower(const PlayerWeapon* w)
{
    if (!w || !w->mRecord) return 0.f;
    const float rate = w->mShootRate > 0.02f ? w->mShootRate : 0.02f;
    const float shots = w->mWeaponID == kFanWeaponId ? float(kFanWeaponBolts) : 1.f;
    return float(w->mRecord->mAttack()) * shots / rate;
}

bool hasAmmo(const PlayerWeapon* w)
{
    if (!w || !w->mRecord) return false;
    if (w->mBulletMax < 0 || w->mBulletCount > 0) return true;
    // An empty paid magazine refills when the shot is paid for; only worth it with gold to spare.
    return w->mReloadType == Reload_Paid && GameDataCenter::getInstance()->getGold() >= w->mReloadPrice * 3;
}

int itemIdOf(engine::Node* slotNode)
{
    auto* slot = dynamic_cast<GameUIItemSlot*>(slotNode->getComponent("GameUIItemSlot"));
    return slot ? slot->mItemID : 0;
}

} // namespace

bool SteadyPlayer::chooseTarget(GameMainManager& battle, engine::Vec2& aim) const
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
        if (e->mEnemyData && e->mEnemyData->mBullet() != 0) score -= 350.f;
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

void SteadyPlayer::playBattle(engine::View& view, GameMainManager& battle)
{
    manageWeapons(view, battle);
    manageItems(view, battle);
    engine::Vec2 aim;
    if (chooseTarget(battle, aim))
        mHand.hold(view, aim);
    else
        mHand.release(view);
}

void SteadyPlayer::manageWeapons(engine::View& view, GameMainManager& battle)
{
    if (mFrame < mNextSlotTry || !battle.mUIManager) return;
    PlayerLogic* ship = battle.mPlayer;
    PlayerWeapon* current = ship->mCurWeapon;
    int bestSlot = 0;
    float bestPower = 0.f;
    for (int slot = 1; slot <= PlayerLogic::kSlotCount; ++slot) {
        PlayerWeapon* w = ship->GetSlotWeapon(slot);
        if (!hasAmmo(w)) continue;
        float power = firepower(w);
        if (power > bestPower) {
            bestPower = power;
            bestSlot = slot;
        }
    }
    if (!bestSlot) return;
    PlayerWeapon* best = ship->GetSlotWeapon(bestSlot);
    // Switch when the magazine is dry, or when a clearly stronger weapon is ready again.
    const bool dry = !hasAmmo(current);
    if (best == current || (!dry && bestPower < firepower(current) * 1.25f)) return;
    engine::Node* hud = battle.mUIManager->GetHudNode();
    if (hud && mHand.tapNode(view, hud->getChildByPath("//Weapon_" + std::to_string(bestSlot))))
        mNextSlotTry = mFrame + 20;
}

void SteadyPlayer::manageItems(engine::View& view, GameMainManager& battle)
{
    if (mFrame < mNextItemTry || !battle.mUIManager) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    int onField = 0, close = 0;
    for (EnemyLogic* e : battle.mEnemyList) {
        if (!e || e->mIsDead || !e->canAttack()) continue;
        ++onField;
        engine::Vec2 at = e->getOwner() ? e->getOwner()->getPosition() : engine::Vec2();
        if (at.x < YmAutoScale::mAutoWidth * 0.55f) ++close;
    }
    const float hp = battle.mPlayer->GetHPPercent();
    // Heal when hurt, slow or auto-fire when crowded, strike a big wave: the item a player reaches for.
    int want = 0;
    if (hp < 0.35f)
        want = 201;
    else if (close >= 5 && battle.mSlowTimeLeft <= 0.f)
        want = 202;
    else if (hp < 0.5f && onField >= 4 && battle.mPlayer->mAutoShootTime <= 0.f)
        want = 203;
    else if (onField >= 7)
        want = 204;
    if (!want || profile->getItemLevel(want) < 1 || profile->getItemCount(want) < 1) return;
    for (int slot = 1; slot <= 4; ++slot) {
        engine::Node* hud = battle.mUIManager->GetHudNode();
        engine::Node* node = hud ? hud->getChildByPath("//Item_" + std::to_string(slot)) : nullptr;
        if (!node) continue;
        if (itemIdOf(node) != want) continue;
        if (mHand.tapNode(view, node)) mNextItemTry = mFrame + 135;
        return;
    }
}

} // namespace host
