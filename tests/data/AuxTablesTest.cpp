/*
 * Loads small tab-separated tables from text and checks the lookups, groups and random draws built
 * on them. Each table is static state: a test fills it with LoadTable, queries it through static
 * methods, and ends with LoadTable(nullptr) so that its rows do not reach the next test. Tests
 * that draw at random seed the engine's generator after loading, which makes a failure repeatable.
 * Many rows are odd on purpose, with duplicate ids, ids outside the known ranges or weights that
 * are not positive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/GameRandomChestProbability.h"
#include "data/GameRandomWeaponProbility.h"
#include "data/RollGameProbability.h"
#include "data/TableStorePackage.h"
#include "engine/core/Random.h"

namespace {

// Chance_0 to Chance_11 must all be there: the end of the RollGame test loads a header with
// Chance_0 alone, and the whole table is then refused.
std::string RollHeader()
{
    std::string h = "ID\tObject_ID\tAmount";
    for (int i = 0; i < 12; ++i)
        h += "\tChance_" + std::to_string(i);
    return h;
}

// Chance column i holds i * 10 + 1, so column 0 reads 1 and column 11 reads 111, and a value tells
// which column it came from. The row has no line end; the caller joins rows with "\r\n".
std::string RollRow(int id, int object)
{
    std::string r = std::to_string(id) + "\t" + std::to_string(object) + "\t1";
    for (int i = 0; i < 12; ++i)
        r += "\t" + std::to_string(i * 10 + 1);
    return r;
}

TEST(Packages, EntriesGroupedInTableOrderAndNotMerged)
{
    // Two rows must be dropped: the one whose id begins with "//" and the one with an empty id.
    // Package 11 is also split by the row of package 12, so its entries have to be gathered from
    // separate places.
    TableStorePackage::LoadTable(
        OOFormArray::GetForm("mID\tmObjID\tmAmount\r\n11\t104\t1\r\n12\t105\t1\r\n//"
                             "11\t1\t999\r\n11\t1\t500\r\n11\t1\t500\r\n\t2\t9\r\n"));
    engine::ValueVector p = TableStorePackage::GetPackageItems(11);
    ASSERT_EQ(p.size(), 3u);
    int expected[][2] = {{104, 1}, {1, 500}, {1, 500}};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].asValueMap().at("mObjID"), engine::Value(expected[i][0]));
        EXPECT_EQ(p[i].asValueMap().at("mAmount"), engine::Value(expected[i][1]));
    }
    EXPECT_EQ(TableStorePackage::GetPackageItems(12).size(), 1u);
    EXPECT_TRUE(TableStorePackage::GetPackageItems(99).empty());
    TableStorePackage::LoadTable(nullptr);
}

TEST(RollGame, ProbabilityColumnsGroupsAndShuffle)
{
    // Ids fall into groups by range: 1001 goes to list 0, the 200x rows to list 1 and the 300x
    // rows to list 2. 999 and 4000 lie just outside. 3002 stands before 3001 to tell table order
    // from id order, and 2002 comes twice.
    std::string text = RollHeader() + "\r\n" + RollRow(1001, 102) + "\r\n" + RollRow(999, 1) + "\r\n" +
                       RollRow(4000, 1) + "\r\n" + RollRow(2001, 1) + "\r\n" + RollRow(2002, 2) + "\r\n" +
                       RollRow(2003, 4) + "\r\n" + RollRow(3002, 1) + "\r\n" + RollRow(3001, 2) + "\r\n" +
                       RollRow(2002, 9);
    RollGameProbability::LoadTable(OOFormArray::GetForm(text));
    RollGameItem* item = RollGameProbability::GetRollGameItem(1001);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Object_ID(), 102);
    EXPECT_FLOAT_EQ(item->getProbability(0), 1.0f);
    EXPECT_FLOAT_EQ(item->getProbability(11), 111.0f);
    // A column index out of range is clamped to the nearest end: 15 reads column 11 (111) and -3
    // reads column 0 (1).
    EXPECT_FLOAT_EQ(item->getProbability(15), 111.0f);
    EXPECT_FLOAT_EQ(item->getProbability(-3), 1.0f);
    EXPECT_EQ(RollGameProbability::GetRollGameItem(999), nullptr); // outside every group
    EXPECT_EQ(RollGameProbability::GetRollGameItem(4000), nullptr);
    EXPECT_EQ(RollGameProbability::GetRollGameItem(5555), nullptr);        // unknown id
    EXPECT_EQ(RollGameProbability::GetRollGameItem(2002)->Object_ID(), 9); // later row wins

    engine::Random::seed(7);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 30; ++i) {
        auto lists = RollGameProbability::GetRandomItems();
        ASSERT_EQ(lists.size(), 3u);
        EXPECT_EQ(lists[0], std::vector<int>{1001});
        // The last list keeps table order, 3002 before 3001, in every round; the shuffle must not
        // touch it.
        EXPECT_EQ(lists[2], (std::vector<int>{3002, 3001}));
        // The order of this list is random, so a sorted copy is compared. 2002 appears twice: a
        // repeated row replaces the record found by id but still adds its own entry to the group.
        std::vector<int> sorted = lists[1];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{2001, 2002, 2002, 2003}));
        orders.insert(lists[1]);
    }
    EXPECT_GT(orders.size(), 1u); // group 2 does get shuffled

    // A chance column missing: the table is broken and offers nothing.
    std::string broken = "ID\tObject_ID\tAmount\tChance_0\r\n1001\t102\t1\t5";
    RollGameProbability::LoadTable(OOFormArray::GetForm(broken));
    // The row itself matches its short header, yet it is not served. GetRandomItems still returns
    // its lists, now empty, so indexing the result stays valid.
    EXPECT_TRUE(RollGameProbability::mBroken);
    EXPECT_EQ(RollGameProbability::GetRollGameItem(1001), nullptr);
    EXPECT_TRUE(RollGameProbability::GetRandomItems()[0].empty());
    RollGameProbability::LoadTable(nullptr);
}

TEST(Chest, DrawsByWeightAndFallsBackToGold)
{
    // The number after the underscore in a heading is the id that is drawn: Item_201 yields 201
    // and Pkg_16 yields 16. Level 1 has weight on 201 alone, so its result is certain; "Odd" has
    // no number, so the weight of 3 in level 5 cannot be drawn.
    GameRandomChestProbability::LoadTable(
        OOFormArray::GetForm("mLevel\tGold_1\tItem_201\tPkg_16\tOdd\r\n1\t0\t5\t0\t0\r\n2\t0\t0\t0\t0\r\n"
                             "3\t1\t0\t1\t0\r\n4\t-5\t0\t0\t0\r\n5\t0\t0\t0\t3\r\n"));
    engine::Random::seed(3);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(GameRandomChestProbability::GetRandomID(1), 201);
        EXPECT_EQ(GameRandomChestProbability::GetRandomID(2), 1); // no positive weight
        EXPECT_EQ(GameRandomChestProbability::GetRandomID(4), 1); // negative weights only
        EXPECT_EQ(GameRandomChestProbability::GetRandomID(9), 1); // no row
        EXPECT_EQ(GameRandomChestProbability::GetRandomID(5), 1); // header without an id
        seen.insert(GameRandomChestProbability::GetRandomID(3));
    }
    // Level 3 weighs 1 and 16 equally and gives 201 a weight of 0. Both weighted ids must turn up
    // within the 50 draws, and 201 must not.
    EXPECT_EQ(seen, (std::set<int>{1, 16}));
    GameRandomChestProbability::LoadTable(nullptr);
}

TEST(WeaponRoll, DistinctWeaponsPetFirstAndShortLevels)
{
    // The columns 5, 6 and 7 hold the weights for those levels. 801 has the largest weight at
    // level 5 but is neither in the weapon nor in the pet range, so it must not be drawn. 101 has
    // two rows, weighing 1 and 0 at level 5, and 1 and 5 at level 6.
    GameRandomWeaponProbility::LoadTable(OOFormArray::GetForm(
        "mID\tmName\tmLevel\t5\t6\t7\r\n101\ta\t3\t1\t1\t0\r\n102\tb\t4\t1\t0\t0\r\n103\tc\t5\t1\t0\t0\r\n"
        "401\tp\t2\t1\t0\t0\r\n402\tq\t1\t1\t0\t0\r\n801\tx\t1\t9\t9\t9\r\n101\tdup\t3\t0\t5\t0\r\n"));
    engine::Random::seed(11);
    std::set<int> firsts;
    for (int i = 0; i < 100; ++i) {
        auto r = GameRandomWeaponProbility::GetRandomWeapons(5);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(r[0].first == 401 || r[0].first == 402) << r[0].first;
        EXPECT_GE(r[1].first, 101);
        EXPECT_LE(r[1].first, 103);
        EXPECT_NE(r[1].first, r[2].first);
        // Every draw carries its row's level (mLevel), pets and weapons alike.
        static const std::map<int, int> levels{{101, 3}, {102, 4}, {103, 5}, {401, 2}, {402, 1}};
        for (const auto& drawn : r) {
            ASSERT_EQ(levels.count(drawn.first), 1u) << drawn.first;
            EXPECT_EQ(drawn.second, levels.at(drawn.first)) << drawn.first;
        }
        firsts.insert(r[2].first);
    }
    // Over the 100 rolls each of the three weapons must reach the last place at least once.
    EXPECT_EQ(firsts.size(), 3u);

    // Level 6 offers one weapon (twice, by two rows) and no pet; level 7 nothing; 8 has no column.
    auto six = GameRandomWeaponProbility::GetRandomWeapons(6);
    // The result has three places even when there is too little to fill them, and an unfilled
    // place is {0, 0}. The two rows of 101 do not count as two weapons: it fills the last place
    // only.
    EXPECT_EQ(six[0], std::make_pair(0, 0));
    EXPECT_EQ(six[1], std::make_pair(0, 0));
    EXPECT_EQ(six[2].first, 101);
    EXPECT_EQ(GameRandomWeaponProbility::GetRandomWeapons(7), (std::vector<std::pair<int, int>>(3, {0, 0})));
    EXPECT_EQ(GameRandomWeaponProbility::GetRandomWeapons(8), (std::vector<std::pair<int, int>>(3, {0, 0})));
    GameRandomWeaponProbility::LoadTable(nullptr);
}

} // namespace
