/*
 * Checks the static data tables by loading them and reading records back through their lookups.
 * The tables are shared by the whole process, so the fixture empties TableManager and the
 * auxiliary tables before and after each test and then loads TableManager. Tests compare records
 * from the files, follow the links between tables, and hand over small inline tables to see what
 * replaces what. The last test does without the fixture and looks at what the auxiliary lookups
 * answer when there are no files.
 */
#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "data/GameRandomChestProbability.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/PriceTable.h"
#include "data/RollGameProbability.h"
#include "data/StringTable.h"
#include "data/TableLoginAward.h"
#include "data/TableManager.h"
#include "data/TableStorePackage.h"

namespace {

// A null form drops whatever a test has put in. Afterwards a lookup answers from the table's file,
// as AuxiliaryTablesFromFiles relies on, or with the empty result when there is no file, as in
// MissingFilesGiveEmptyResults.
void ResetAuxTables()
{
    StringTable::LoadTable(nullptr);
    GameRandomChestProbability::LoadTable(nullptr);
    RollGameProbability::LoadTable(nullptr);
    GameRandomWeaponProbility::LoadTable(nullptr);
    TableStorePackage::LoadTable(nullptr);
    PriceTable::LoadTable(nullptr);
    TableLoginAward::LoadTable(nullptr);
}

class Tables : public datatest::DataTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the tables are touched and the base tear-down after they are
        // cleared, so loading happens while its preparations are in place.
        DataTest::SetUp();
        TableManager::ClearAllTables();
        ResetAuxTables();
        // CheckAllTables leaves loaded tables alone, so without the clear above a test would see
        // the records of the one before it.
        TableManager::CheckAllTables();
    }
    void TearDown() override
    {
        TableManager::ClearAllTables();
        ResetAuxTables();
        DataTest::TearDown();
    }
};

TEST_F(Tables, TwoKeyLookupsHaveNoLevelFallback)
{
    ASSERT_NE(TableManager::GetWeapon(101, 1), nullptr);
    EXPECT_EQ(TableManager::GetWeapon(101, 3), nullptr); // only on a comment row
    EXPECT_EQ(TableManager::GetWeapon(101, 4), nullptr); // only on a row with an empty first cell
    EXPECT_EQ(TableManager::GetWeapon(102, 1), nullptr);
    TBWeapon* w = TableManager::GetWeapon(101, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mAttack(), 20);
    EXPECT_FLOAT_EQ(w->mCritical(), 0.2f);
    EXPECT_EQ(w->mReloadType(), 3);
    EXPECT_EQ(w->mReloadPrice(), 5);
    EXPECT_EQ(w->mMaxBulletCount(), -1);
    EXPECT_FLOAT_EQ(w->_float("mShootRate"), 0.2f);
    // Two records mean that the comment row and the row with an empty first cell were skipped
    // while building. The count of 102 is taken after the failed lookup above, so a lookup through
    // operator[] would show up here as 1.
    EXPECT_EQ(TableManager::mBattleWeapon->at(101).size(), 2u);
    EXPECT_EQ(TableManager::mBattleWeapon->count(102), 0u); // lookups never insert
}

TEST_F(Tables, OneKeyTablesLaterRowWinsAndCrossRecords)
{
    TEnemy* e = TableManager::GetEnemy(3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mHP(), 75);
    // A link without a matching record gives null while the record itself stays usable, so callers
    // must test the link separately.
    EXPECT_EQ(e->getRes(), nullptr);
    TEnemy* first = TableManager::GetEnemy(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->mArg_1(), 1.5f);
    ASSERT_NE(first->getRes(), nullptr);
    EXPECT_EQ(first->getRes()->getPort1(), engine::Vec2(10, 20));

    TBWeapon* w = TableManager::GetWeapon(101, 2);
    ASSERT_NE(w->getStoreWeapon(), nullptr);
    EXPECT_EQ(w->getStoreWeapon()->mPriceValue(), 150);
    // Level 1 of boat 301 has no store record and level 2 has one, so this link goes by id and
    // level together.
    EXPECT_EQ(TableManager::GetBoat(301, 1)->getStoreBoat(), nullptr);
    EXPECT_EQ(TableManager::GetBoat(301, 2)->getStoreBoat()->mPriceType(), 2);
    EXPECT_EQ(TableManager::GetStorePet(401, 2)->getBattlePet()->mAttack(), 9);
    EXPECT_EQ(TableManager::GetPet(401, 2)->getPort(), engine::Vec2(5, 6)); // always from level 1
    EXPECT_EQ(TableManager::GetItem(201, 1)->getStoreItem()->mLvupPriceValue(), 5);
    // The description keeps its format placeholders. Filling them in is left to the reader of the
    // record.
    EXPECT_EQ(TableManager::GetStoreItem(201, 1)->mArgDesc(), "Heal %s%d%%");

    TStoreExchange* x = TableManager::GetStoreExchange(2201);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->mTag_1(), "Tag_Hot");
    EXPECT_EQ(x->mTag_2(), ""); // no such column
    EXPECT_EQ(x->mItemAmount(), 120);
}

TEST_F(Tables, AbsentFileLeavesTableEmptyAndReloadWorks)
{
    // The map exists even though its file does not, so it can be asked for its size without a null
    // test.
    ASSERT_NE(TableManager::mLevelInfo, nullptr);
    EXPECT_TRUE(TableManager::mLevelInfo->empty());
    EXPECT_EQ(TableManager::GetLevelInfo(1), nullptr);

    // The same pointer after the second check shows that the records were not rebuilt. It is not
    // used again once the tables are cleared.
    TBWeapon* before = TableManager::GetWeapon(101, 1);
    TableManager::CheckAllTables(); // loaded: nothing happens
    EXPECT_EQ(TableManager::GetWeapon(101, 1), before);

    TableManager::ClearAllTables();
    EXPECT_EQ(TableManager::GetWeapon(101, 1), nullptr);
    EXPECT_NE(StringTable::GetString("Store_Buy"), ""); // the auxiliary tables stay
    TableManager::CheckAllTables();
    EXPECT_NE(TableManager::GetWeapon(101, 1), nullptr);
}

TEST_F(Tables, GivenTableReplacesRecordsAndMissingColumnsReadAsZero)
{
    // The last row has no line ending and still counts. Only 301 and 302 at level 1 are left
    // afterwards, and the absent mHP column reads as 0.
    TableManager::CheckBoat(OOFormArray::GetForm("mID\tmLevel\r\n301\t1\r\n302\t1"));
    ASSERT_NE(TableManager::GetBoat(302, 1), nullptr);
    EXPECT_EQ(TableManager::GetBoat(302, 1)->mHP(), 0);
    EXPECT_EQ(TableManager::GetBoat(301, 2), nullptr); // the file's records are gone

    // A table without its key columns is rejected as empty.
    struct Case {
        const char* text;
        // Picks the table to check: boats need mID and mLevel, so leaving out either one is enough
        // to reject the text. The enemy cases show that a header must match exactly, since neither
        // "id" nor "mID:remark" is taken for the key.
        bool twoKeys;
    } cases[] = {{"mLevel\tmHP\r\n1\t5", true},
                 {"mID\tmHP\r\n301\t5", true},
                 {"id\tmAttack\r\n1\t5", false},
                 {"mID:remark\tmAttack\r\n1\t5", false}};
    for (const auto& c : cases) {
        if (c.twoKeys) {
            TableManager::CheckBoat(OOFormArray::GetForm(c.text));
            // A rejected table also drops the earlier records. In the first case those are the two
            // boats given above.
            EXPECT_TRUE(TableManager::mBattleBoat->empty()) << c.text;
        } else {
            TableManager::CheckEnemy(OOFormArray::GetForm(c.text));
            EXPECT_TRUE(TableManager::mBattleEnemy->empty()) << c.text;
        }
    }
    // An empty table is built again from its file when checked without one.
    TableManager::CheckBoat();
    // Level 2 can only come from the file, because the table given above had level 1 rows only.
    EXPECT_NE(TableManager::GetBoat(301, 2), nullptr);
}

TEST_F(Tables, AuxiliaryTablesFromFiles)
{
    EXPECT_EQ(StringTable::GetString("AreaName_1"), "Dunes");
    EXPECT_EQ(StringTable::GetString("Nope"), "");
    EXPECT_EQ(StringTable::GetString("key"), ""); // the header is not a data row
    EXPECT_EQ(PriceTable::GetPriceTable("Revive"), std::make_pair(2, 20));
    EXPECT_EQ(PriceTable::GetPriceTable("Nope"), std::make_pair(0, 0));
    EXPECT_EQ(TableStorePackage::GetPackageItems(16).size(), 1u);
    EXPECT_EQ(TableLoginAward::GetLoginAward(1).size(), 2u);
    EXPECT_TRUE(TableLoginAward::GetLoginAward(2).empty());
    ASSERT_NE(RollGameProbability::GetRollGameItem(1001), nullptr);
    EXPECT_EQ(GameRandomChestProbability::GetRandomID(1), 201);
    auto roll = GameRandomWeaponProbility::GetRandomWeapons(5);
    EXPECT_EQ(roll[0], std::make_pair(401, 2));

    // Loaded once: a later check keeps what is there.
    StringTable::LoadTable(OOFormArray::GetForm("key\tvalue\r\nStore_Buy\tKaufen"));
    StringTable::CheckTable();
    EXPECT_EQ(StringTable::GetString("Store_Buy"), "Kaufen");
}

// A plain TEST, so the data fixture prepares nothing. The reset is still needed, because static
// tables may hold rows from a test that ran earlier.
TEST(TablesMissing, MissingFilesGiveEmptyResults)
{
    ResetAuxTables();
    EXPECT_EQ(StringTable::GetString("Store_Buy"), "");
    EXPECT_EQ(PriceTable::GetPriceTable("Revive"), std::make_pair(0, 0));
    EXPECT_TRUE(TableStorePackage::GetPackageItems(16).empty());
    // The fallback here is 1 rather than 0, unlike the price lookup above.
    EXPECT_EQ(GameRandomChestProbability::GetRandomID(1), 1);
    EXPECT_EQ(RollGameProbability::GetRollGameItem(1001), nullptr);
    auto lists = RollGameProbability::GetRandomItems();
    // Without data there are still three lists, and the weapon roll below still has three pairs,
    // all zero, so the number of results does not depend on the table being present.
    EXPECT_EQ(lists.size(), 3u);
    auto roll = GameRandomWeaponProbility::GetRandomWeapons(5);
    EXPECT_EQ(roll, (std::vector<std::pair<int, int>>(3, {0, 0})));
}

} // namespace
