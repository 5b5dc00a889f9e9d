#pragma once
// Makes the object of a game mode, so the modes' base class never includes the
// modes that derive from it.
#include <memory>

#include "battle/GameMode.h"

class GameMainLogic;

namespace GameModeFactory {

/// A new object of mode's class, or null for any other value.
std::unique_ptr<GameMainLogic> CreateGameLogic(EGameMode mode);

} // namespace GameModeFactory
