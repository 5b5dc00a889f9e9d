/*
 * Holds one process-wide record of the chosen level and the current battle's tallies. SetGameLevel
 * picks the level, and DemoInit leaves it alone while clearing the tallies and reloading weapons
 * and pet from the profile. During the battle, kills add up and the best combo is kept.
 */
#include "battle/LevelDataCenter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "data/GameDataCenter.h"

LevelDataCenter* LevelDataCenter::getInstance()
{
    static LevelDataCenter* instance = new LevelDataCenter();
    return instance;
}

void LevelDataCenter::SetGameLevel(int level)
{
    mLevel = level;
    char name[32];
    std::snprintf(name, sizeof name, "Level_%d", level);
    mLevelName = name;
}

// Wide arithmetic: a damaged level number (INT_MIN) must not overflow L - 1.
int LevelDataCenter::AreaOf(int level)
{
    // Subtracting 1 first keeps round tens in their own area: level 20 gives 19 / 10 + 1 = 2 and,
    // in AreaLevelOf, 19 % 10 + 1 = 10; level 21 opens area 3 at 1.
    return static_cast<int>((static_cast<int64_t>(level) - 1) / 10 + 1);
}

int LevelDataCenter::AreaLevelOf(int level)
{
    return static_cast<int>((static_cast<int64_t>(level) - 1) % 10 + 1);
}

void LevelDataCenter::DemoInit()
{
    mUnlockObject = -1;
    mSelectWeapons.clear();
    mKillCount = 0;
    mMaxCombo = 0;
    mAwardGold = 0;
    mLowHPPkgShown = false;
    mChestPkgShown = false;
    mBattleResult = EBattleResult::Running;
    InitSelectWeapon();
    mSelectPet = GameDataCenter::getInstance()->getPetEnquip();
}

void LevelDataCenter::InitSelectWeapon()
{
    mSelectWeapons.clear();
    auto add = [this](int id) {
        if (static_cast<int>(mSelectWeapons.size()) >= kWeaponSlots) return;
        if (std::find(mSelectWeapons.begin(), mSelectWeapons.end(), id) != mSelectWeapons.end()) return;
        mSelectWeapons.push_back(id);
    };
    // A damaged profile may repeat an id or hold more than five entries; the
    // ship has five slots and one weapon per id.
    for (int id : GameDataCenter::getInstance()->getEnquipWeaponList())
        if (id != 0 && id != -1) add(id);
    // Fills the slots still open. A profile of 103, 0, 103, 7 ends as 103, 7, 101, 102, 104, with
    // 105 refused because all five slots are taken.
    for (int id = 101; id <= 105; ++id)
        add(id);
}

void LevelDataCenter::SetComboKill(int combo)
{
    mMaxCombo = std::max(mMaxCombo, combo);
}

void LevelDataCenter::AddKillEnemy(int)
{
    ++mKillCount;
}

const char* LevelDataCenter::GetBattleResultName() const
{
    switch (mBattleResult) {
    case EBattleResult::Won:
        return "won";
    case EBattleResult::Lost:
        return "lost";
    default:
        return "running";
    }
}
