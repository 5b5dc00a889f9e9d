#pragma once
// The node an enemy lives on (pooled per enemy kind). It tells the battle's hit
// index when it moves, so bullets find the enemy under them without testing
// every enemy of the field.
#include <cstdint>

#include "engine/scene/Node.h"

class EnemyHitIndex;

class EnemyNode : public engine::Node {
public:
    static EnemyNode* create();
    ~EnemyNode() override;

    /// The index that keeps this node's box as its entry slot; null: none.
    void SetHitIndex(EnemyHitIndex* index, uint32_t slot)
    {
        mHitIndex = index;
        mHitSlot = slot;
    }
    EnemyHitIndex* GetHitIndex() const { return mHitIndex; }

protected:
    EnemyNode() = default;
    void transformChanged() override;

private:
    EnemyHitIndex* mHitIndex = nullptr; ///< not owned; it unhooks itself before it goes
    uint32_t mHitSlot = 0;
};
