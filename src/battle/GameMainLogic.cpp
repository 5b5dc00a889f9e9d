#include "battle/GameMainLogic.h"

#include "battle/GameMainLogic_LaBa.h"
#include "battle/GameMainLogic_Normal.h"
#include "battle/GameMainLogic_Tutorial.h"
#include "battle/GameModeBattle.h"

std::unique_ptr<GameMainLogic> GameMainLogic::CreateGameLogic(EGameMode mode)
{
    switch (mode) {
    case EGameMode::Normal:
        return std::make_unique<GameMainLogic_Normal>();
    case EGameMode::LaBa:
        return std::make_unique<GameMainLogic_LaBa>();
    case EGameMode::Tutorial:
        return std::make_unique<GameMainLogic_Tutorial>();
    }
    return nullptr;
}

EGameMode GameMainLogic::ModeForLevel(int level)
{
    if (level == 0) return EGameMode::Tutorial;
    if (level % 10 == 5) return EGameMode::LaBa;
    return EGameMode::Normal;
}

void GameMainLogic::OnPlayerDie()
{
    if (mBattle) mBattle->ShowRevive();
}
