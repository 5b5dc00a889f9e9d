#pragma once
// What the game keeps for the life of a process, put back to a process's start: the level and battle
// counters, the object pool, the profile in memory, the level buttons' counters, the shared dialogs and
// the dialog seam. Every harness does it when it starts, so no test depends on the one before it;
// a fixture without a harness calls it itself. Caches that only save work (scene texts, skeletons)
// are kept.
namespace kftest {

void ResetSharedGameState();

} // namespace kftest
