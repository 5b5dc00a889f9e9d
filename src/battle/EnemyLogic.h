#pragma once
// Every enemy of a battle, and every shot an enemy fires at the ship: health,
// hit box, health bar, red hit flash (which also slows it), the frost look
// during slow time, death by kill (explosion, drops) or by reaching its goal,
// and timed buffs. The behaviour classes derive from it and fill the hooks;
// CreateEnemyLogic (in EnemyLogicFactory.cpp) makes them.
#include <memory>
#include <vector>

#include "battle/BattleObject.h"
#include "battle/EnemyBuff.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
namespace skeleton {
class Armature;
}
class EnemyMotion;
class TEnemy;
class BattleHPBar;
class BattleFlow;
class BattleSpawner;
class EnemyRegistry;

class EnemyLogic : public BattleObject {
public:
    /// The behaviour component for enemy id: the class of the id itself, or of the id its mLogic names
    /// (followed as far as needed); null for a missing record, a chain that ends without a class or a
    /// chain that comes back to an id it has visited. The stats stay those of the requested id.
    /// Defined with the behaviour classes in EnemyLogicFactory.cpp, so this class never includes them; the
    /// resource checker reads the same list through the desktop host's --list.
    static EnemyLogic* CreateEnemyLogic(int id);
    /// The enemy ids that have a behaviour class of their own, in the order they are listed.
    static std::vector<int> OwnClassIds();

    ~EnemyLogic() override;

    /// The record its stats come from (CreateEnemyLogic hands it over when it makes the enemy).
    void SetRecord(TEnemy* record)
    {
        mEnemyData = record;
        CacheRecord();
    }

    // Hooks, in the order the subclasses fill them.
    /// True while the enemy may be targeted and hit.
    virtual bool canAttack();
    /// Takes min(amount, health): absorbed reports what the health took.
    virtual void Attacked(int amount, int& absorbed);
    /// The behaviour's attack.
    virtual void EffectAttack() {}
    virtual void OnKillDie() {}
    virtual void OnAutoDie() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    /// Health from the record, the motion, registration, then OnStart.
    virtual void StartInit();

    void Start() override;
    AttackData GetAttack() override;
    void Attacked(const AttackData& data) override;
    void Attacked(int amount) override;
    using BattleObject::Update;
    void Update() override;

    /// Replaces the motion by pattern 1, 2 or 3; any other pattern leaves none.
    void SetMotionLogic(int pattern);
    /// True when the motion says it has ended; an enemy without a motion never arrives.
    bool HasMotionEnd() const;

    /// The buff joins this enemy and starts.
    void AddBuff(std::unique_ptr<EnemyBuff> buff);
    /// Marks the buff removed and ends it; it is deleted at the next buff update.
    void RemoveBuff(EnemyBuff* buff);
    bool ContainsBuff(EBuffType type) const;

    /// The battle's time scale (1 without a battle).
    float getTimeScale() const;
    /// This frame's seconds scaled by the battle's time scale.
    float getDeltaTime() const;
    /// Time scale x (1 - hit flash) x speed factor: every motion step is multiplied by it.
    float GetMoveScale() const;

    /// Shows the health on the bar.
    void UpdateUI();
    /// Joins the battle's enemy list when the record says it is a listed enemy.
    void AddSelf();
    void PlayHitEffect();
    /// Dies by kill: the kill counts on the HUD, explosion, OnKillDie, OnDie, coins.
    void KillDie();
    /// Dies by reaching its goal; nothing when already dead.
    void AutoDie();
    void OnDie();

    /// mManage 0: held in the battle's enemy list and queried by bullets.
    bool IsListed() const;
    /// The record's full health.
    int GetFullHP() const;
    /// Health at or below a fifth of the record's (exact integers; a record without health is always low).
    bool IsLowHP() const;
    /// Creates enemy id at this enemy's position + offset; null when it could not be made.
    engine::Node* SpawnEnemy(int id, const engine::Vec2& offset);

    /// The battle it fights in; the manager hands it over when it makes the enemy, before it starts.
    void SetBattle(EnemyRegistry* enemies, BattleSpawner* spawner, BattleFlow* flow)
    {
        mEnemies = enemies;
        mSpawner = spawner;
        mFlow = flow;
    }
    /// Whether it was handed a battle: without one it fights alone (no list, no effects, no ship).
    bool InBattle() const { return mEnemies && mSpawner && mFlow; }

    EnemyRegistry* mEnemies = nullptr; ///< not owned
    BattleSpawner* mSpawner = nullptr; ///< not owned
    BattleFlow* mFlow = nullptr;       ///< not owned
    std::unique_ptr<EnemyMotion> mMotionLogic;
    engine::Vec2 mAttackPoint;
    TEnemy* mEnemyData = nullptr;
    float mSpeedFactor = 1.f;
    bool mIsDead = false;
    float mHitFlash = 0.f;
    std::vector<std::unique_ptr<EnemyBuff>> mBuffs;
    skeleton::Armature* mFreezeFX = nullptr; ///< one reference held
    BattleHPBar* mHPBar = nullptr;           ///< owned by its node inside the enemy's node
    skeleton::Armature* mArmature = nullptr;
    bool mCounted = true;
    /// Record values read every frame, copied from mEnemyData once (see CacheRecord).
    int mRecordSpeed = 0;
    int mRecordHP = 0;
    int mRecordManage = 0;

protected:
    EnemyLogic();

private:
    void UpdateBuffs(float dt);
    void UpdateFreezeLook();
    void UpdateHitFlash();
    /// Leaves the field: unlisted enemies have no sweep to take them off.
    void DetachUnlisted();
    /// Copies the record values the frame reads from mEnemyData.
    void CacheRecord();

    bool mFreezeTried = false; ///< the frost armature is looked up once, even when missing
};
