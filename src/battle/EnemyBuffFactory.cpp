#include "battle/EnemyBuffFactory.h"

#include "battle/EnemyBuff_Freeze.h"

namespace EnemyBuffFactory {

std::unique_ptr<EnemyBuff> CreateEnemyBuff(EBuffType type)
{
    switch (type) {
    case EBuffType::Freeze:
        return std::make_unique<EnemyBuff_Freeze>();
    }
    return nullptr;
}

} // namespace EnemyBuffFactory
