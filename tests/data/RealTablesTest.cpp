// The shipped tables read through the game's own reader: every table the
// code relies on loads with its keys, and the keys the screens ask for exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/GameConfig.h"
#include "data/GameSaver.h"
#include "data/PriceTable.h"
#include "data/RollGameProbability.h"
#include "data/StringTable.h"
#include "data/TableLoginAward.h"
#include "data/TableManager.h"
#include "data/TableStorePackage.h"
#include "data/YmFileUtils.h"
#include "engine/platform/FileUtils.h"

namespace {

// Runs against the real resource tree under KESTRAFIN_ROOT_DIR. The config, the file reader, the
// cipher flag and the tables are process-wide, so SetUp builds them in order and TearDown puts
// neutral ones back for later tests.
class RealTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string root = std::string(KESTRAFIN_ROOT_DIR) + "/";
        // gtest still runs TearDown after a skip in SetUp, so TearDown must work when nothing
        // below this line has run.
        if (!std::filesystem::exists(root + "res/resconfig.txt")) GTEST_SKIP() << "no built resource tree";
        engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setSearchPaths({});
        // The settings are found through the resource root and supply the resource key, so they
        // are reloaded after the root is set and before SetFileUtils.
        GameConfig::getInstance()->Reload();
        YmFileUtils::SetFileUtils();
        // SetFileUtils installs a new reader, so the files pointer taken above is no longer the
        // current instance and getInstance is asked again.
        engine::FileUtils::getInstance()->addSearchPath("res");
        engine::FileUtils::getInstance()->addSearchPath("res/Assets");
        TableManager::ClearAllTables();
        // These loaders belong to classes other than TableManager; passing null drops what an
        // earlier test left in them.
        for (auto reset :
             {&StringTable::LoadTable, &RollGameProbability::LoadTable, &TableStorePackage::LoadTable,
              &PriceTable::LoadTable, &TableLoginAward::LoadTable})
            reset(nullptr);
        // Comes last because it reads the tables through the reader and search paths set up above.
        TableManager::CheckAllTables();
    }
    void TearDown() override
    {
        TableManager::ClearAllTables();
        // The flag is static: left true, it would make later tests run their plain files through
        // the cipher.
        YmFileUtils::mHasEncrypt = false;
        GameConfig::getInstance()->LoadFromText("");
        engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());
    }
};

TEST_F(RealTables, EveryGameTableLoadsWithTheStartingGoods)
{
    EXPECT_FALSE(TableManager::mBattleWeapon->empty());
    EXPECT_FALSE(TableManager::mStoreWeapon->empty());
    EXPECT_FALSE(TableManager::mBattleEnemy->empty());
    EXPECT_FALSE(TableManager::mResEnemy->empty());
    EXPECT_FALSE(TableManager::mBattleBoat->empty());
    EXPECT_FALSE(TableManager::mStoreBoat->empty());
    EXPECT_FALSE(TableManager::mBattlePet->empty());
    EXPECT_FALSE(TableManager::mStorePet->empty());
    EXPECT_FALSE(TableManager::mItem->empty());
    EXPECT_FALSE(TableManager::mStoreItem->empty());
    EXPECT_FALSE(TableManager::mStoreExchange->empty());
    EXPECT_FALSE(TableManager::mLevelInfo->empty());
    EXPECT_NE(TableManager::GetWeapon(101, 1), nullptr);
    EXPECT_NE(TableManager::GetBoat(301, 1), nullptr);
    EXPECT_NE(TableManager::GetItem(201, 1), nullptr);
    for (int id : {2101, 2102, 2103, 2104, 2105, 2201, 2202, 2203, 2204, 2205})
        EXPECT_NE(TableManager::GetStoreExchange(id), nullptr) << id;
    // Both ends count: levels 1 and 30 are asked for, and a gap between them fails with its level
    // number.
    for (int level = 1; level <= 30; ++level)
        EXPECT_NE(TableManager::GetLevelInfo(level), nullptr) << level;
}

TEST_F(RealTables, AuxiliaryTablesHoldWhatTheScreensAskFor)
{
    // Lookup goes by the key's text, so odd spellings such as Store_Enquip have to stay the same
    // in the table and in the code.
    for (const char* key : {"AreaName_1",
                            "AreaName_2",
                            "AreaName_3",
                            "RollGame_FreeRoll",
                            "RollGame_Roll",
                            "Store_Buy",
                            "Store_DefaultWeapon",
                            "Store_Enquip",
                            "Store_FullLevel",
                            "Store_Lock",
                            "Store_PetInfo_1",
                            "Store_PetInfo_2",
                            "Store_UnEnquip",
                            "Store_Unlock",
                            "Store_Upgrade",
                            "Store_WeaponInfo_1",
                            "Store_WeaponInfo_2",
                            "Store_WeaponInfo_3",
                            "Text_Max",
                            "Text_Yuan"})
        EXPECT_NE(StringTable::GetString(key), "") << key;
    for (int day = 1; day <= 7; ++day) {
        EXPECT_NE(StringTable::GetString("Day_" + std::to_string(day)), "") << day;
        EXPECT_FALSE(TableLoginAward::GetLoginAward(day).empty()) << day;
    }
    EXPECT_FALSE(RollGameProbability::mBroken);
    auto lists = RollGameProbability::GetRandomItems();
    EXPECT_GE(lists[1].size(), 7u);
    EXPECT_GE(lists[2].size(), 1u);
    // The ids are not one run: 20 and 22 to 26 are not required here.
    for (int pkg : {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 27, 28, 29, 30})
        EXPECT_FALSE(TableStorePackage::GetPackageItems(pkg).empty()) << pkg;
}

TEST_F(RealTables, ShippedSettingsMatchTheBuiltInKeys)
{
    // A build without the settings file must still read the shipped resources and saves.
    EXPECT_EQ(GameConfig::getInstance()->Get("ResourceKey", ""), YmFileUtils::kDefaultResourceKey);
    // The check above reads the setting, this one the key in use. Changing the resource key
    // therefore means changing the settings, the constant and the enciphered resources together.
    EXPECT_EQ(YmFileUtils::GetKey(), YmFileUtils::kDefaultResourceKey);
    EXPECT_EQ(GameConfig::getInstance()->Get("SaveKey", ""), GameSaver::kDefaultSaveKey);
}

} // namespace
