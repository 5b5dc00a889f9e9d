#pragma once
// The battle's list of enemies as the objects in it see it: who is where,
// who can be hit, and the two ways damage is shared out. The manager
// implements it and hands it to bullets, pets and enemies when it makes them,
// so they need not know the manager.
#include <vector>

#include "engine/core/Geometry.h"

class EnemyLogic;

class EnemyRegistry {
public:
    virtual ~EnemyRegistry() = default;

    // Queries over listed enemies that can be attacked, in list order
    virtual EnemyLogic* GetNearestEnemy(const engine::Vec2& p) const = 0;
    virtual std::vector<EnemyLogic*> GetRangeEnemys(const engine::Vec2& p, float range,
                                                    bool sorted) const = 0;
    /// The same into out (cleared first), for callers that keep a buffer.
    virtual void GetRangeEnemys(const engine::Vec2& p, float range, bool sorted,
                                std::vector<EnemyLogic*>& out) const = 0;
    virtual std::vector<EnemyLogic*> GetCollideEnemys(const engine::Vec2& p) const = 0;
    virtual void GetCollideEnemys(const engine::Vec2& p, std::vector<EnemyLogic*>& out) const = 0;
    virtual EnemyLogic* FirstCollideEnemy(const engine::Vec2& p) const = 0;

    /// Area damage: hits fall off as 1 - d^2/r^2 of damage and share one pool of damage.
    virtual void HurtEnemy_1(const std::vector<EnemyLogic*>& enemies, int damage, const engine::Vec2& centre,
                             float radius) = 0;
    virtual void HurtEnemy_2(const std::vector<EnemyLogic*>& enemies, int damage) = 0;

    // The list itself: enemies list themselves when they start and leave it when they go
    virtual void AddEnemyLogic(EnemyLogic* e) = 0;
    virtual void RemoveEnemyLogic(EnemyLogic* e) = 0;
    virtual void OnEnemyDie(EnemyLogic* e) = 0;
    virtual bool IsLastOneEnemy() const = 0;
    virtual void FreezeEnemy(EnemyLogic* e, float seconds) = 0;
    /// Listed enemies plus those made and not yet listed: what the script waits for.
    virtual int GetFieldEnemyCount() const = 0;
    /// An enemy died or left: the list is swept of the dead at the next frame.
    virtual void MarkEnemiesDirty() = 0;
};
