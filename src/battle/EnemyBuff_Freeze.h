#pragma once
// Marks its enemy as frozen for its duration; the behaviours ask for it by type.
#include "battle/EnemyBuff.h"

class EnemyBuff_Freeze : public EnemyBuff {
public:
    EnemyBuff_Freeze() : EnemyBuff(EBuffType::Freeze) {}
};
