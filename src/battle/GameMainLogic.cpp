/*
 * Chooses the rule object of a battle from its level number and supplies the default reaction to
 * the player's death.
 */
#include "battle/GameMainLogic.h"

#include "battle/GameMainLogic_LaBa.h"
#include "battle/GameMainLogic_Normal.h"
#include "battle/GameMainLogic_Tutorial.h"
#include "battle/GameMainManager.h"

GameMainLogic* GameMainLogic::CreateGameLogic(EGameMode mode)
{
    switch (mode) {
    case EGameMode::Normal:
        return new GameMainLogic_Normal();
    case EGameMode::LaBa:
        return new GameMainLogic_LaBa();
    case EGameMode::Tutorial:
        return new GameMainLogic_Tutorial();
    }
    return nullptr;
}

EGameMode GameMainLogic::ModeForLevel(int level)
{
    if (level == 0) return EGameMode::Tutorial;
    // Levels 5, 15 and 25 match; level 0 would end up as Normal without the test above.
    if (level % 10 == 5) return EGameMode::LaBa;
    return EGameMode::Normal;
}

void GameMainLogic::OnPlayerDie()
{
    if (mManager) mManager->ShowRevive();
}
