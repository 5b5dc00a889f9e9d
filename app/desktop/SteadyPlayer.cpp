#include "SteadyPlayer.h"

#include <algorithm>

#include "ScreenReading.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "data/TableCodes.h"
#include "engine/platform/View.h"
#include "game/BattleView.h"

namespace host {
namespace {

// The ship's strip of the screen never fires; aim a little beyond it.
constexpr float kNoFireStrip = PlayerLogic::kFireMinX + 12.f;

// What a glance at a weapon tells: damage per second, and whether it can fire now or soon.
float firepower(const BattleView::Weapon& w)
{
    if (!w.known) return 0.f;
    const float rate = w.shootRate > 0.02f ? w.shootRate : 0.02f;
    const float shots = w.id == kFanWeaponId ? float(kFanWeaponBolts) : 1.f;
    return float(w.attack) * shots / rate;
}

bool hasAmmo(const BattleView::Weapon& w)
{
    if (!w.known) return false;
    if (w.magazine < 0 || w.shots > 0) return true;
    // An empty paid magazine refills when the shot is paid for; only worth it with gold to spare.
    return w.reload == Reload_Paid && GameDataCenter::getInstance()->getGold() >= w.reloadPrice * 3;
}

} // namespace

bool SteadyPlayer::chooseTarget(const BattleView& battle, engine::Vec2& aim) const
{
    const engine::Size screen = BattleView::Screen();
    const float right = screen.width - 4.f;
    const float top = screen.height - 4.f;
    bool found = false;
    float bestScore = 0.f;
    engine::Vec2 bestAim;
    for (const BattleView::Enemy& e : battle.enemies()) {
        if (!e.canAttack) continue;
        const engine::Vec2 at = e.at;
        if (at.x <= kNoFireStrip || at.x > right || at.y < 4.f || at.y > top) continue;
        // The nearest to the ship is the most urgent, then whoever is shooting at it; a wounded one is
        // worth finishing.
        float score = at.x + 0.2f * float(e.hp > 0 ? std::min(e.hp, 2000) : 0);
        if (e.firesShots) score -= 350.f;
        if (!found || score < bestScore) {
            found = true;
            bestScore = score;
            bestAim = at;
        }
    }
    if (!found) return false;
    aim = bestAim;
    return true;
}

void SteadyPlayer::playBattle(engine::View& view, const BattleView& battle)
{
    manageWeapons(view, battle);
    manageItems(view, battle);
    engine::Vec2 aim;
    if (chooseTarget(battle, aim))
        mHand.hold(view, aim);
    else
        mHand.release(view);
}

void SteadyPlayer::manageWeapons(engine::View& view, const BattleView& battle)
{
    if (mFrame < mNextSlotTry || !battle.hasHud()) return;
    const int currentSlot = battle.weaponSlot();
    const BattleView::Weapon current = battle.weapon(currentSlot);
    int bestSlot = 0;
    float bestPower = 0.f;
    for (int slot = 1; slot <= PlayerLogic::kSlotCount; ++slot) {
        const BattleView::Weapon w = battle.weapon(slot);
        if (!hasAmmo(w)) continue;
        float power = firepower(w);
        if (power > bestPower) {
            bestPower = power;
            bestSlot = slot;
        }
    }
    if (!bestSlot) return;
    // Switch when the magazine is dry, or when a clearly stronger weapon is ready again.
    const bool dry = !hasAmmo(current);
    if (bestSlot == currentSlot || (!dry && bestPower < firepower(current) * 1.25f)) return;
    if (mHand.tapNode(view, battle.hudWeaponSlot(bestSlot).node)) mNextSlotTry = mFrame + 20;
}

void SteadyPlayer::manageItems(engine::View& view, const BattleView& battle)
{
    if (mFrame < mNextItemTry || !battle.hasHud()) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    int onField = 0, close = 0;
    for (const BattleView::Enemy& e : battle.enemies()) {
        if (!e.canAttack) continue;
        ++onField;
        if (e.fieldAt.x < BattleView::Screen().width * 0.55f) ++close;
    }
    const float hp = battle.shipHpFraction();
    // Heal when hurt, slow or auto-fire when crowded, strike a big wave: the item a player reaches for.
    int want = 0;
    if (hp < 0.35f)
        want = kRepairItemId;
    else if (close >= 5 && battle.slowTimeSeconds() <= 0.f)
        want = kSlowTimeItemId;
    else if (hp < 0.5f && onField >= 4 && battle.autoFireSeconds() <= 0.f)
        want = kAutoFireItemId;
    else if (onField >= 7)
        want = kStrikeItemId;
    if (!want || profile->getItemLevel(want) < 1 || profile->getItemCount(want) < 1) return;
    for (int slot = 1; slot <= BattleView::kItemSlots; ++slot) {
        const BattleView::HudItemSlot s = battle.hudItemSlot(slot);
        if (!s.node || s.itemId != want) continue;
        if (mHand.tapNode(view, s.node)) mNextItemTry = mFrame + 135;
        return;
    }
}

} // namespace host
