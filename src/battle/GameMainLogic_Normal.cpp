/*
 * Arms the ship before starting the script; without a flow it does neither.
 */
#include "battle/GameMainLogic_Normal.h"

#include "battle/BattleFlow.h"
#include "battle/PlayerLogic.h"

void GameMainLogic_Normal::Start()
{
    if (!mFlow) return;
    if (PlayerLogic* ship = mFlow->GetPlayer()) ship->InitWeaponWithSelect();
    mFlow->StartGame();
}
