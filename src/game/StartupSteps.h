#pragma once
// Start-up steps that belong to the subsystems below the start-up; each
// returns true once it has run (the tests check the sequence through them).
namespace StartupSteps {

/// Installs the deciphering resource reader.
bool InstallResourceReader();
/// Loads and checks every data table.
bool CheckAllTables();
/// Loads the player profile from the save file.
bool ReadProfile();
/// Posts the "login" analytics event.
bool PostLoginEvent();
/// Hooks that let a lower subsystem reach a higher one (leaving a battle empties its pool).
void ConnectSubsystems();
/// Empties the battle object pool.
bool ClearBattlePool();

} // namespace StartupSteps
