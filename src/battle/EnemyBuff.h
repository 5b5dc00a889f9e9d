#pragma once
// A timed effect on one enemy. Its duration counts the frame's unscaled
// seconds; the enemy deletes it at the buff update after it was removed.
#include <memory>

class EnemyLogic;

enum class EBuffType {
    Freeze = 1,
};

class EnemyBuff {
public:
    /// A new buff of type (a freeze for Freeze), null for any other. Defined with the buffs in
    /// EnemyBuffFactory.cpp, so this class never includes them.
    static std::unique_ptr<EnemyBuff> CreateEnemyBuff(EBuffType type);

    virtual ~EnemyBuff() = default;
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}

    bool mRemoved = false;
    float mDuration = 0.f;
    EBuffType mBuffType = EBuffType::Freeze;
    EnemyLogic* mEnemy = nullptr; ///< not owning

protected:
    explicit EnemyBuff(EBuffType type) : mBuffType(type) {}
};
