#pragma once
// How an enemy moves, one of three patterns named by its record's mMotion.
// A plain object owned by its enemy.
#include <memory>

class EnemyLogic;

class EnemyMotion {
public:
    /// The motion of pattern (1, 2 or 3) for enemy; null for any other pattern. Defined with the patterns in
    /// EnemyMotionFactory.cpp, so this class never includes them.
    static std::unique_ptr<EnemyMotion> CreateEnemyMotion(int pattern, EnemyLogic* enemy);

    virtual ~EnemyMotion() = default;
    virtual bool HasMotionEnd() { return false; }
    virtual void Start() {}
    virtual void Update(float dt) {}

    EnemyLogic* mEnemy = nullptr; ///< not owning

protected:
    explicit EnemyMotion(EnemyLogic* enemy) : mEnemy(enemy) {}
    /// The record's speed x dt x the enemy's move scale: this frame's step.
    float Step(float dt) const;
};
