#include "battle/GameMainLogic_LaBa.h"

#include "battle/BattleDialogs.h"
#include "battle/BattleFlow.h"
#include "battle/GameModeBattle.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"

void GameMainLogic_LaBa::Start()
{
    if (!mBattle || !mFlow) return;
    if (PlayerLogic* ship = mFlow->GetPlayer())
        ship->SetSlotWeaponID(1, 101, GameDataCenter::getInstance()->getWeaponLevel(101));
    if (BattleDialogs* dialogs = mBattle->GetDialogs()) {
        // The roll fills the other slots and the pet, then starts the script.
        dialogs->ShowGameRandomModeUI(true);
    } else {
        // No dialogs to roll with: play with the first slot rather than wait for ever.
        mFlow->StartGame();
    }
}
