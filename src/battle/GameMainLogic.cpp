/*
 * Picks the mode from the level number and gives the default answer to the ship's destruction.
 */
#include "battle/GameMainLogic.h"

#include "battle/GameModeBattle.h"

EGameMode GameMainLogic::ModeForLevel(int level)
{
    if (level == 0) return EGameMode::Tutorial;
    // Levels 5, 15 and 25 all leave 5 and get the slot machine.
    if (level % 10 == 5) return EGameMode::LaBa;
    return EGameMode::Normal;
}

void GameMainLogic::OnPlayerDie()
{
    if (mBattle) mBattle->ShowRevive();
}
