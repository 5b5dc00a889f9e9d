#include "DialogAnswerer.h"

#include <cstdio>
#include <vector>

#include "RunReport.h"
#include "ScreenReading.h"
#include "TouchHand.h"
#include "battle/GameMainManager.h"
#include "battle/LevelDataCenter.h"
#include "battle/PetLogic.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameDialogManager.h"
#include "battle_ui/GameLaBaUI.h"
#include "battle_ui/GameRandomWeaponUI.h"
#include "battle_ui/GameReviveUI.h"
#include "data/GameDataCenter.h"
#include "data/TableRecords.h"
#include "engine/scene/Node.h"
#include "framework/YmAutoScale.h"
#include "game/BattleView.h"
#include "menus/GlobalDialog.h"

namespace host {
namespace {

// A person takes a moment to read a dialog before pressing anything, and waits a second before trying a
// button again that did nothing (still animating in).
constexpr int kReadFrames = 36;
constexpr int kRetryFrames = 45;
constexpr int kMaxRevives = 4;

GameDialogManager* dialogsOf(GameMainManager& battle)
{
    engine::Node* owner = battle.getOwner();
    return owner ? dynamic_cast<GameDialogManager*>(owner->getComponent("GameDialogManager")) : nullptr;
}

/// A shared dialog (an offer, the shop, the lucky roll) open over the battle, and its name.
engine::Node* openSharedDialog(std::string& name)
{
    GlobalDialog* shared = GlobalDialog::getInstance();
    engine::Node* open = nullptr;
    for (int id = GlobalDialog::kFirstPkgId; id <= GlobalDialog::kLastPkgId && !open; ++id)
        if (engine::Node* pkg = shared->GetPkgNode(id))
            if (shared->IsShowing(pkg)) open = pkg;
    for (engine::Node* other : {shared->GetTutorialNode(), shared->GetShopNode(), shared->GetRollGameNode(),
                                shared->GetUnlockSlotNode()})
        if (!open && other && shared->IsShowing(other)) open = other;
    name = open ? open->getName() : std::string();
    return open;
}

/// The dialog on screen and its name: a shared dialog on top, then the revive and result dialogs.
engine::Node* openDialog(GameDialogManager& d, std::string& name)
{
    if (engine::Node* shared = openSharedDialog(name)) return shared;
    struct Entry {
        engine::Node* node;
        const char* name;
    };
    const Entry entries[] = {
        {d.mReviveUI, "GameReviveUI"}, {d.mLoseUI, "GameLoseUI"}, {d.mUnlockUI, "UnlockObjectUI"},
        {d.mWinUI, "GameWinUI"},       {d.mLaBaUI, nullptr},      {d.mPauseUI, "GamePauseUI"}};
    for (const Entry& e : entries) {
        if (!e.node || !e.node->isRunning()) continue;
        // The roll's name is its layout's: the slot machine or the icon roll.
        name = e.name ? e.name : e.node->getName();
        return e.node;
    }
    name.clear();
    return nullptr;
}

} // namespace

bool DialogAnswerer::battleDialogsUp()
{
    GameMainManager* battle = GameMainManager::getInstance();
    return battle && dialogsOf(*battle);
}

bool DialogAnswerer::answer(engine::View& view, GameMainManager& battle, TouchHand& hand, int frame)
{
    GameDialogManager* dialogs = dialogsOf(battle);
    if (!dialogs) return false;
    const unsigned serial = BattleView::Current().serial();
    if (mRevivesBattle != serial) {
        mRevivesBattle = serial;
        mRevives = 0;
    }
    std::string name;
    engine::Node* dialog = openDialog(*dialogs, name);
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
    engine::Node* node = dialog->getName() == button ? dialog : nullptr;
    if (!node) {
        // The button as the dialog's own lookup finds it: the first node of that name below the dialog.
        std::vector<engine::Node*> open{dialog};
        while (!open.empty() && !node) {
            engine::Node* n = open.front();
            open.erase(open.begin());
            for (engine::Node* c : n->getChildren()) {
                if (c->getName() == button) node = c;
                open.push_back(c);
            }
        }
    }
    if (!node || !insideScreen(centreOf(node))) return true;
    if (hand.tapNode(view, node)) {
        mNextTap = frame + kRetryFrames;
        if (name == "GameReviveUI" && std::string(button) == "Btn_Revive") ++mRevives;
    }
    return true;
}

const char* DialogAnswerer::chooseButton(const std::string& dialog, GameMainManager& battle) const
{
    if (dialog == "GameLaBaUI" || dialog == "GameRandomWeaponUI") {
        const GameDialogManager* d = dialogsOf(battle);
        engine::Node* roll = d ? d->mLaBaUI : nullptr;
        bool started = false;
        if (roll) {
            if (auto* laba = dynamic_cast<GameLaBaUI*>(roll->getComponent("GameLaBaUI")))
                started = laba->mStarted;
            if (auto* icons = dynamic_cast<GameRandomWeaponUI*>(roll->getComponent("GameRandomWeaponUI")))
                started = icons->mStarted;
        }
        return started ? nullptr : "Btn_Start"; // then watch it spin
    }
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
        LevelDataCenter* level = LevelDataCenter::getInstance();
        const bool firstClear = level->mLevel == GameDataCenter::getInstance()->getUnlockLevel();
        const float progress = BattleView::Current().progress();
        const bool worth = (firstClear || progress >= 0.5f) && mRevives < kMaxRevives;
        const bool canPay = GameDataCenter::getInstance()->getGem() >= GameReviveUI::kPrice;
        return worth && canPay ? "Btn_Revive" : "Btn_Close";
    }
    return nullptr;
}

void DialogAnswerer::noteRollOutcome(GameMainManager& battle)
{
    if (!mRollPending) return;
    mRollPending = false;
    if (!mReport || !battle.mPlayer) return;
    // What the battle got, read from the ship's slots and the pet, as the player sees them on the HUD.
    auto weapon = [&](int slot) {
        PlayerWeapon* w = battle.mPlayer->GetSlotWeapon(slot);
        char text[48];
        std::snprintf(text, sizeof text, "[%d, %d]", w ? w->mWeaponID : 0,
                      w && w->mRecord ? w->mRecord->mLevel() : 0);
        return std::string(text);
    };
    int petId = 0, petLevel = 0;
    if (battle.mPetNode)
        if (auto* pet = dynamic_cast<PetLogic*>(battle.mPetNode->getComponent("PetLogic")))
            if (pet->mPetData) {
                petId = pet->mPetData->mID();
                petLevel = pet->mPetData->mLevel();
            }
    char pet[48];
    std::snprintf(pet, sizeof pet, "[%d, %d]", petId, petLevel);
    mReport->noteRoll("{\"pet\": " + std::string(pet) + ", \"weapons\": [" + weapon(2) + ", " + weapon(3) +
                      "]}");
}

} // namespace host
