#include "BattleView.h"

#include "battle/GameMainManager.h"
#include "battle/GameState.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"

BattleView BattleView::Current()
{
    return BattleView(GameMainManager::getInstance());
}

bool BattleView::running() const
{
    return mBattle && mBattle->mGameState == EGameState::Playing;
}

bool BattleView::hasShip() const
{
    return mBattle && mBattle->mPlayer;
}

float BattleView::seconds() const
{
    return mBattle ? mBattle->mBattleTime : 0.f;
}

int BattleView::shipHp() const
{
    return hasShip() ? mBattle->mPlayer->mHP : 0;
}

int BattleView::shipFullHp() const
{
    return hasShip() ? mBattle->mPlayer->mMaxHP : 0;
}

float BattleView::progress() const
{
    return mBattle && mBattle->mScriptRunner ? mBattle->mScriptRunner->GetProcess() : 0.f;
}

unsigned BattleView::serial() const
{
    return mBattle ? mBattle->mSerial : 0;
}

std::vector<int> BattleView::weaponIds() const
{
    std::vector<int> ids;
    if (!hasShip()) return ids;
    for (const std::unique_ptr<PlayerWeapon>& w : mBattle->mPlayer->mWeapons)
        if (w) ids.push_back(w->mWeaponID);
    return ids;
}
