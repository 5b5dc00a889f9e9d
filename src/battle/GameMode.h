#pragma once
// The battle's game mode, fixed by the level: normal, the slot machine (every area's fifth level) or the
// tutorial (level 0). Scoped: the bare names would clash with other names of the game.
enum class EGameMode { Normal = 0, LaBa = 1, Tutorial = 2 };
