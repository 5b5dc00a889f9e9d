/*
 * Checks the level data shared by the battle: the split of a level number into area and position,
 * the weapon slots built from the stored profile, and the counters that DemoInit resets. The same
 * instance serves the three tests, so each sets the fields it depends on before it calls the code
 * under test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/LevelDataCenter.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"

namespace {

struct AreaCase {
    int level, area, inArea;
};

TEST(LevelDataCenter, AreasAreTenLevelsTruncatingTowardZero)
{
    // The expected values follow (level - 1) / 10 + 1 and (level - 1) % 10 + 1: level 25 gives 24
    // / 10 + 1 = 3 and 24 % 10 + 1 = 5. For INT_MIN the subtraction does not fit in an int, so the
    // results match the same formula worked out in a wider type.
    const AreaCase cases[] = {
        {1, 1, 1},   {10, 1, 10},
        {11, 2, 1},  {25, 3, 5},
        {30, 3, 10}, {0, 1, 0},
        {-5, 1, -5}, {INT_MIN, -214748363, -8}, // a damaged number does not overflow
    };
    LevelDataCenter* data = LevelDataCenter::getInstance();
    for (const AreaCase& c : cases) {
        data->SetGameLevel(c.level);
        EXPECT_EQ(data->getCurrentArea(), c.area) << c.level;
        EXPECT_EQ(data->getCurrentAreaLevel(), c.inArea) << c.level;
    }
    data->SetGameLevel(12);
    EXPECT_EQ(data->mLevelName, "Level_12");
}

struct WeaponCase {
    const char* equipped; ///< the stored slot list
    std::vector<int> slots;
};

TEST(LevelDataCenter, BattleWeaponsAreTheEquippedOnesThenTheRestOfTheFive)
{
    const std::vector<int> all{101, 102, 103, 104, 105};
    // Stored ids come first in their order; 0, -1, repeats and ids outside the five are skipped,
    // then the missing ones follow. "103_103_-1_0_103" yields 103 once, then 101, 102, 104, 105.
    const WeaponCase cases[] = {
        {"103_0_0_0_0", {103, 101, 102, 104, 105}},
        {"101_0_0_0_0", all},
        {"105_104_103_102_101", {105, 104, 103, 102, 101}},
        {"0_-1_-1_-1_-1", all},
        {"", all},
        // A damaged profile repeating an id would otherwise give nine slots.
        {"103_103_-1_0_103", {103, 101, 102, 104, 105}},
        {"104_104_104_104_104", {104, 101, 102, 103, 105}},
        {"102_101_103_104_105_106_107", {102, 101, 103, 104, 105}},
    };
    GameDataCenter* profile = GameDataCenter::getInstance();
    // The stored list is put back at the end. The loop uses EXPECT rather than ASSERT, so a failed
    // case still reaches that restore.
    std::string kept = profile->mGameSaver->GetString("Enquip_Weapon_List", "");
    LevelDataCenter* data = LevelDataCenter::getInstance();
    for (const WeaponCase& c : cases) {
        profile->mGameSaver->SetString("Enquip_Weapon_List", c.equipped, true);
        data->mSelectWeapons = {1, 2, 3}; // replaced, not appended to
        data->InitSelectWeapon();
        EXPECT_EQ(data->mSelectWeapons, c.slots) << c.equipped;
        EXPECT_LE(data->mSelectWeapons.size(), 5u) << c.equipped;
    }
    profile->mGameSaver->SetString("Enquip_Weapon_List", kept, true);
}

TEST(LevelDataCenter, DemoInitResetsTheBattleCounters)
{
    LevelDataCenter* data = LevelDataCenter::getInstance();
    data->mKillCount = 9;
    data->mMaxCombo = 7;
    data->mAwardGold = 100;
    data->mUnlockObject = 105;
    data->mLowHPPkgShown = data->mChestPkgShown = true;
    data->mBattleResult = EBattleResult::Won;
    data->DemoInit();
    EXPECT_EQ(data->mKillCount, 0);
    EXPECT_EQ(data->mMaxCombo, 0);
    EXPECT_EQ(data->mAwardGold, 0);
    EXPECT_EQ(data->mUnlockObject, -1);
    EXPECT_FALSE(data->mLowHPPkgShown || data->mChestPkgShown);
    EXPECT_STREQ(data->GetBattleResultName(), "running");
    EXPECT_EQ(data->mSelectWeapons.size(), 5u);
    EXPECT_EQ(data->mSelectPet, GameDataCenter::getInstance()->getPetEnquip());

    // The combo keeps its highest value, so 2 after 4 changes nothing, while kills add up.
    data->SetComboKill(4);
    data->SetComboKill(2);
    EXPECT_EQ(data->mMaxCombo, 4);
    data->AddKillEnemy(1);
    data->AddKillEnemy(1);
    EXPECT_EQ(data->mKillCount, 2);
}

} // namespace
