/*
 * Arms the player, if there is one, before it starts the battle.
 */
#include "battle/GameMainLogic_Normal.h"

#include "battle/GameMainManager.h"
#include "battle/PlayerLogic.h"

void GameMainLogic_Normal::Start()
{
    if (!mManager) return;
    if (mManager->mPlayer) mManager->mPlayer->InitWeaponWithSelect();
    mManager->StartGame();
}
