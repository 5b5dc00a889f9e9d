#pragma once
// Makes a buff of a type, so the buff's base class never includes the buffs
// that derive from it.
#include <memory>

#include "battle/EnemyBuff.h"

namespace EnemyBuffFactory {

/// A new buff of type (for an enemy to take); null for an unknown type.
std::unique_ptr<EnemyBuff> CreateEnemyBuff(EBuffType type);

} // namespace EnemyBuffFactory
