/*
 * Creates the logic object for a mode and passes ownership to the caller. SetBattle must follow
 * before Start, which needs the flow to start the script.
 */
#include "battle/GameMainLogic.h"

#include "battle/GameMainLogic_LaBa.h"
#include "battle/GameMainLogic_Normal.h"
#include "battle/GameMainLogic_Tutorial.h"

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
    // Reached only by a value outside the three modes.
    return nullptr;
}
