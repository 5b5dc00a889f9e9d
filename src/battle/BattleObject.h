#pragma once
// A combatant: a unique battle number, health, a centred hit box and the
// attack interface through which bullets, enemies and the ship hurt each other.
#include "battle/AttackData.h"
#include "battle/MoveObject.h"
#include "engine/scene/Node.h"

class BattleObject : public MoveObject {
public:
    YM_CREATE_FUNC(BattleObject)

    virtual AttackData GetAttack();
    /// Takes the owner node off its parent and keeps its actions, so a pooled node can be reused.
    virtual void DestroySelf();
    virtual void Attacked(const AttackData& data) {}
    virtual void Attacked(int amount) {}
    virtual void Update() {}

    /// Runs Update() unless mStopUpdate is set.
    void Update(float dt) override;

    /// The hit box's size centred on the node's position; the box's own origin is ignored.
    engine::Rect GetWorldRect() const;
    /// Edges included. Inline: every bullet asks it of every enemy, every frame.
    bool PointInBox(const engine::Vec2& point) const
    {
        const engine::Vec2 p = mOwner ? mOwner->getPosition() : engine::Vec2();
        const float w = mHitBox.size.width;
        const float h = mHitBox.size.height;
        // The same arithmetic as GetWorldRect().containsPoint(point), to the bit.
        const float minX = p.x - w / 2.f;
        const float minY = p.y - h / 2.f;
        return point.x >= minX && point.x <= minX + w && point.y >= minY && point.y <= minY + h;
    }
    /// Hands out the next battle number (the first is 1; numbers are never reused in a run).
    void InitBattleID();

    int mBattleID = 0;
    int mHP = 0;
    int mMaxHP = 99999999;
    engine::Rect mHitBox;
    bool mStopUpdate = false;

    static int sLastBattleID;

protected:
    BattleObject() = default;
};
