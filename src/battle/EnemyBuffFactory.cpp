/*
 * Turns a buff type into a newly allocated buff the caller owns.
 */
#include "battle/EnemyBuff.h"

#include "battle/EnemyBuff_Freeze.h"

std::unique_ptr<EnemyBuff> EnemyBuff::CreateEnemyBuff(EBuffType type)
{
    switch (type) {
    case EBuffType::Freeze:
        return std::make_unique<EnemyBuff_Freeze>();
    }
    return nullptr;
}
