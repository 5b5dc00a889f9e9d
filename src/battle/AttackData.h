#pragma once
// The value one combatant hands another when it hurts it.

struct AttackData {
    AttackData() = default;
    explicit AttackData(int amount) : mAttack(amount) {}

    int mAttack = 0;
};
