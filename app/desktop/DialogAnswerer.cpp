#include "DialogAnswerer.h"

#include <cstdio>

#include "RunReport.h"
#include "ScreenReading.h"
#include "TouchHand.h"
#include "battle_ui/GameReviveUI.h"
#include "data/GameDataCenter.h"
#include "game/BattleView.h"

namespace host {
namespace {

// A person takes a moment to read a dialog before pressing anything, and waits a second before trying a
// button again that did nothing (still animating in).
constexpr int kReadFrames = 36;
constexpr int kRetryFrames = 45;
constexpr int kMaxRevives = 4;

} // namespace

bool DialogAnswerer::battleDialogsUp()
{
    return BattleView::Current().hasDialogs();
}

bool DialogAnswerer::answer(engine::View& view, const BattleView& battle, TouchHand& hand, int frame)
{
    if (!battle.hasDialogs()) return false;
    const unsigned serial = battle.serial();
    if (mRevivesBattle != serial) {
        mRevivesBattle = serial;
        mRevives = 0;
    }
    const BattleView::Dialog open = battle.dialog();
    const std::string& name = open.name;
    engine::Node* dialog = open.node;
    if (name != mDialogName || (dialog && mDialogBattle != serial)) {
        mDialogName = name;
        mDialogBattle = serial;
        mDialogSince = frame;
        if (dialog && mReport) mReport->noteDialog(name);
        if (name == "GameLaBaUI" || name == "GameRandomWeaponUI") mRollPending = true;
    }
    if (!dialog) return false;
    hand.release(view);
    if (frame - mDialogSince < kReadFrames || frame < mNextTap) return true;
    const char* button = chooseButton(name, battle);
    if (!button) return true;
    engine::Node* node = BattleView::DialogButton(open, button);
    if (!node || !insideScreen(centreOf(node))) return true;
    if (hand.tapNode(view, node)) {
        mNextTap = frame + kRetryFrames;
        if (name == "GameReviveUI" && std::string(button) == "Btn_Revive") ++mRevives;
    }
    return true;
}

const char* DialogAnswerer::chooseButton(const std::string& dialog, const BattleView& battle) const
{
    if (dialog == "GameLaBaUI" || dialog == "GameRandomWeaponUI")
        return battle.rollStarted() ? nullptr : "Btn_Start"; // then watch it spin
    // Offers are refused and the shop and the lucky roll closed: the player came to fight.
    if (dialog.rfind("Pkg_", 0) == 0) return "Btn_Close";
    if (dialog == "ShopUI" || dialog == "RollGameUI" || dialog == "UnlockSlotUI") return "Btn_Close";
    // A tutorial step is followed: its own button goes on (and presses what the step points at).
    if (dialog == "TutorialUI") return "Btn_Next";
    if (dialog == "UnlockObjectUI") return "Btn_Close";
    if (dialog == "GameWinUI") return "Btn_Continue";
    if (dialog == "GameLoseUI") return "Btn_Continue";
    if (dialog == "GamePauseUI") return "Btn_Continue";
    if (dialog == "GameReviveUI") {
        // Worth the gems: a first clear (its rewards are at stake) or a battle more than half fought, and not
        // a lost cause that has already eaten four revives.
        const bool firstClear = BattleView::Level() == GameDataCenter::getInstance()->getUnlockLevel();
        const float progress = battle.progress();
        const bool worth = (firstClear || progress >= 0.5f) && mRevives < kMaxRevives;
        const bool canPay = GameDataCenter::getInstance()->getGem() >= GameReviveUI::kPrice;
        return worth && canPay ? "Btn_Revive" : "Btn_Close";
    }
    return nullptr;
}

void DialogAnswerer::noteRollOutcome(const BattleView& battle)
{
    if (!mRollPending) return;
    mRollPending = false;
    if (!mReport || !battle.hasShip()) return;
    // What the battle got, read from the ship's slots and the pet, as the player sees them on the HUD.
    auto pair = [](int id, int level) {
        char text[48];
        std::snprintf(text, sizeof text, "[%d, %d]", id, level);
        return std::string(text);
    };
    auto weapon = [&](int slot) {
        const BattleView::Weapon w = battle.weapon(slot);
        return pair(w.id, w.level);
    };
    mReport->noteRoll("{\"pet\": " + pair(battle.petId(), battle.petLevel()) + ", \"weapons\": [" +
                      weapon(2) + ", " + weapon(3) + "]}");
}

} // namespace host
