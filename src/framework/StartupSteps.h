#pragma once
// Start-up steps that belong to other subsystems. Each step calls its
// subsystem as soon as that subsystem's header is part of the tree, so the
// start-up sequence keeps its order while the game is assembled.
namespace StartupSteps {

/// Installs the deciphering resource reader; true when it was installed.
bool InstallResourceReader();
/// Loads and checks every data table; true when the tables subsystem ran.
bool CheckAllTables();
/// Loads the player profile from the save file; true when the profile subsystem ran.
bool ReadProfile();
/// Posts the "login" analytics event; true when the analytics subsystem ran.
bool PostLoginEvent();
/// Empties the battle object pool; true when the pool subsystem ran.
bool ClearBattlePool();

} // namespace StartupSteps
