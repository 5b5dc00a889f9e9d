/*
 * Runs the chest through three phases: waiting, fleeing and gone. A kill draws an outcome for the
 * current level and GiveReward turns it into an offer, an item or coins.
 */
#include "battle/EnemyLogic_8888.h"

#include "battle/BattleFlow.h"
#include "battle/BattleSpawner.h"
#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "data/GameRandomChestProbability.h"
#include "engine/core/Random.h"
#include "framework/YmEngine.h"

void EnemyLogic_8888::OnUpdate()
{
    if (mChestPhase == 0) {
        mChestWait -= getDeltaTime();
        if (mChestWait <= 0.f) mChestPhase = 1;
    } else if (mChestPhase == 1) {
        // Away over the top-left corner.
        const engine::Vec2 exit = YmEngine::getWinPoint(0.f, 1.5f);
        MoveToPoint(exit, getDeltaTime() * kFleeSpeed);
        if (DistanceToPoint(exit) <= 5.f) {
            // Phase 2 matches no branch above, so later updates can't end the chest twice.
            mChestPhase = 2;
            AutoDie();
        }
    }
}

void EnemyLogic_8888::OnKillDie()
{
    GiveReward(GameRandomChestProbability::GetRandomID(LevelDataCenter::getInstance()->mLevel));
}

// Ids 11 to 30 are packages, 200 to 299 items; an id outside these and kGold pays nothing. For
// example, 250 drops an item, while 12 pays coins if a package was already shown in this level.
void EnemyLogic_8888::GiveReward(int id)
{
    if (!InBattle()) return;
    LevelDataCenter* level = LevelDataCenter::getInstance();
    const bool isPackage = id >= 11 && id <= 30;
    if (isPackage && !level->mChestPkgShown) {
        GameDataCenter* profile = GameDataCenter::getInstance();
        // Only the offer changes to 17; id stays as drawn, so the coin fallback below still sees a
        // package.
        const int offered = profile->hasBuyPkg(id) ? 17 : id;
        // An offer that cannot be shown would pause the battle for a close that never comes: pay coins.
        bool shown = false;
        if (!profile->getIsPopFreePkg()) {
            shown = mFlow->PopPackage(offered);
        } else {
            shown = mFlow->PopPackageWithFree(offered);
            // Cleared only after the free offer really appeared, so a failed one leaves it for a
            // later chest.
            if (shown) profile->setIsPopFreePkg(false);
        }
        if (shown) {
            level->mChestPkgShown = true;
            return;
        }
    }
    if (id >= 200 && id <= 299) {
        mSpawner->CreateFlyGiftItem(pos(), id);
        return;
    }
    if (id == GameRandomChestProbability::kGold || isPackage) {
        const int coins = engine::Random::rangeInt(3, 10);
        for (int i = 0; i < coins; ++i)
            mSpawner->CreateFlyGold(pos(), 1);
    }
}
