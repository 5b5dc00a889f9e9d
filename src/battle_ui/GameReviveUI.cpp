/*
 * Settles what happens to a battle whose ship was destroyed. Paying takes the gems, saves, revives
 * the ship and only then lets the battle run again; declining swaps this dialog for the defeat one
 * and may put a package offer on top. The gate is finished on both ways out, but not when the
 * payment is refused, because the dialog then stays in use.
 */
#include "battle_ui/GameReviveUI.h"

#include <cstdio>

#include "battle/BattleFlow.h"
#include "battle/BattleHud.h"
#include "battle/LevelDataCenter.h"
#include "battle_ui/GameDialogManager.h"
#include "data/GameDataCenter.h"
#include "data/PkgType.h"
#include "data/TableCodes.h"
#include "engine/render/Label.h"
#include "framework/DialogSeam.h"

bool GameReviveUI::init()
{
    GameDialogBase::init();
    AnswerButton("OnRevive", [this](engine::Node*) { OnRevive(); });
    AnswerButton("OnClose", [this](engine::Node*) { OnClose(); });
    return true;
}

void GameReviveUI::OnOwnerEnter()
{
    GameDialogBase::OnOwnerEnter();
    PopIn(findChildNode("Panel"));
    ShowGems();
}

void GameReviveUI::ShowGems()
{
    auto* have = findChildNode<engine::Label>("Label_Have");
    if (!have) return;
    char text[24];
    std::snprintf(text, sizeof text, "%d", GameDataCenter::getInstance()->getGem());
    have->setString(text);
}

void GameReviveUI::OnRevive()
{
    BattleFlow* battle = GetBattle();
    // Only a battle waiting for its revive is paid for.
    if (!battle || battle->GetGameState() != EGameState::Reviving) return;
    GameDataCenter* profile = GameDataCenter::getInstance();
    // The negative amount makes this both the balance check and the charge, so there is no
    // separate test of the gems held.
    if (!profile->addGem(-kPrice)) {
        // The dialog stays; a shop that sells gems lets the player try again.
        DialogSeam::get()->ShowShop(2, nullptr);
        return;
    }
    mGate.Finish();
    // Gems spent are kept even if the game is closed right after.
    profile->SaveData();
    battle->ReviveShip();
    BattleHud* hud = battle->GetHud();
    // This applies the effect only: the HUD's UseItem takes nothing from the item's stock, which
    // is counted down in GameUIItemSlot::OnUse.
    if (hud) hud->UseItem(kAutoFireItemId);
    battle->PauseGame(false);
    if (mDialogs) mDialogs->ShowRevive(false);
    if (hud) hud->UpdateUI();
}

void GameReviveUI::OnClose()
{
    mGate.Finish();
    if (mDialogs) {
        mDialogs->ShowRevive(false);
        mDialogs->ShowGameLose(true);
    }
    GameDataCenter* profile = GameDataCenter::getInstance();
    // No offer follows a defeat in level 1 while level 1 is also the highest one unlocked.
    if (profile->getUnlockLevel() == 1 && LevelDataCenter::getInstance()->mLevel == 1) return;
    // One offer at most: the failure package until it is bought, then the weapon 104 package, and
    // 0, meaning none, once both are owned.
    const int offer = !profile->hasBuyPkg(Pkg_Failed)       ? Pkg_Failed
                      : !profile->hasBuyPkg(Pkg_Weapon_104) ? Pkg_Weapon_104
                                                            : 0;
    DialogSeam* dialogs = DialogSeam::get();
    if (offer && dialogs->HasPkgDialog(offer)) dialogs->ShowPkg(offer, nullptr);
}
