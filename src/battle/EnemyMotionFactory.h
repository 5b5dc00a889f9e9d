#pragma once
// Makes an enemy's motion from its pattern number, so the motion's base class
// never includes the patterns that derive from it.
#include <memory>

class EnemyLogic;
class EnemyMotion;

namespace EnemyMotionFactory {

/// Pattern 1, 2 or 3 for enemy; null for any other pattern.
std::unique_ptr<EnemyMotion> CreateEnemyMotion(int pattern, EnemyLogic* enemy);

} // namespace EnemyMotionFactory
