/*
 * Chooses the concrete buff class in one switch, where each type needs its case.
 */
#include "battle/EnemyBuff.h"

#include "battle/EnemyBuff_Freeze.h"

EnemyBuff* EnemyBuff::CreateEnemyBuff(EBuffType type)
{
    switch (type) {
    case EBuffType::Freeze:
        return new EnemyBuff_Freeze();
    }
    return nullptr;
}
