#pragma once
// Where a battle is: waiting for its start (a lucky roll, the script's first second), being played,
// won, or stopped on the revive offer. Scoped: the bare names would clash with other names of the game.
enum class EGameState { Waiting = 0, Playing = 1, Won = 2, Reviving = 3 };
