#pragma once
// Makes the behaviour component of an enemy id. The behaviour classes are listed
// here, not in EnemyLogic, so the base class never includes the classes that
// derive from it; the resource checker reads the same list through the desktop
// host's --list.
#include <vector>

class EnemyLogic;

namespace EnemyFactory {

/// The behaviour component for enemy id: the class of the id itself, or of the id its mLogic names
/// (followed as far as needed); null for a missing record, a chain that ends without a class or a
/// chain that comes back to an id it has visited. The stats stay those of the requested id.
EnemyLogic* CreateEnemyLogic(int id);
/// The enemy ids that have a behaviour class of their own, in the order they are listed.
std::vector<int> OwnClassIds();

} // namespace EnemyFactory
