#include "battle/GameMainLogic_LaBa.h"

#include "battle/BattleDialogs.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"

void GameMainLogic_LaBa::Start()
{
    if (!mManager) return;
    if (mManager->mPlayer)
        mManager->mPlayer->SetSlotWeaponID(1, 101, GameDataCenter::getInstance()->getWeaponLevel(101));
    if (mManager->mDialogManager) {
        // The roll fills the other slots and the pet, then starts the script.
        mManager->mDialogManager->ShowGameRandomModeUI(true);
    } else {
        // No dialogs to roll with: play with the first slot rather than wait for ever.
        mManager->StartGame();
    }
}
