// A table that is missing, or lacks a column the loader needs, is logged with
// its path; the loaders still give the same empty results.
#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "data/OOFormArray.h"
#include "data/RollGameProbability.h"
#include "data/TableManager.h"
#include "support/LogCapture.h"

namespace {

// Captures log lines from Warn upwards while loaders run on faulty tables. The tables are static,
// so TearDown empties them before the base class cleans up.
class TableLog : public datatest::DataTest {
protected:
    void TearDown() override
    {
        TableManager::ClearAllTables();
        RollGameProbability::LoadTable(nullptr);
        DataTest::TearDown();
    }
    kftest::LogCapture log{engine::log::Level::Warn};
};

TEST_F(TableLog, AMissingTableIsNamed)
{
    EXPECT_EQ(OOFormArray::GetFromPath("Tables/NoSuch.txt"), nullptr);
    // Matching picks the lines that contain the given fragments; a size of exactly 1 also rules
    // out the same fault being logged twice.
    EXPECT_EQ(log.Matching({"table Tables/NoSuch.txt not found"}).size(), 1u) << log.Text();
}

TEST_F(TableLog, AnEmptyTableIsNamed)
{
    engine::FileUtils::getInstance()->setResourceRoot(mScratch); // the fixture tree stays untouched
    datatest::WriteFile(mScratch + "Tables/Empty.txt", "");
    EXPECT_EQ(OOFormArray::GetFromPath("Tables/Empty.txt"), nullptr);
    EXPECT_EQ(log.Matching({"Tables/Empty.txt", "empty"}).size(), 1u) << log.Text();
}

TEST_F(TableLog, ATableWithoutItsKeyColumnsLoadsEmptyAndSaysWhichIsMissing)
{
    // twoKeys picks the loader: weapons are keyed by mID and mLevel, enemies by mID alone. Each
    // text lacks one key column, named in missing.
    struct Case {
        const char* text;
        bool twoKeys;
        const char* missing;
    };
    const Case cases[] = {{"mLevel\tmAttack\r\n1\t2\r\n", true, "mID"},
                          {"mID\tmAttack\r\n101\t2\r\n", true, "mLevel"},
                          {"mName\tmHP\r\nx\t2\r\n", false, "mID"}};
    for (const Case& c : cases) {
        // Messages of the previous case would otherwise add to this one's count.
        log.Clear();
        if (c.twoKeys) {
            // The form is built from text in memory, so the path in the message comes from the
            // loader, not from a file that was opened.
            TableManager::CheckWeapon(OOFormArray::GetForm(c.text));
            EXPECT_TRUE(TableManager::mBattleWeapon->empty()) << c.text;
            EXPECT_EQ(
                log.Matching({"Tables/Battle/Weapon.txt", std::string("no column ") + c.missing}).size(), 1u)
                << c.text << log.Text();
        } else {
            TableManager::CheckEnemy(OOFormArray::GetForm(c.text));
            EXPECT_TRUE(TableManager::mBattleEnemy->empty()) << c.text;
            EXPECT_EQ(log.Matching({"Tables/Battle/Enemy.txt", std::string("no column ") + c.missing}).size(),
                      1u)
                << c.text << log.Text();
        }
    }
}

TEST_F(TableLog, ARollTableWithoutAChanceColumnIsNamed)
{
    // The header stops at Chance_1, so Chance_2 is the first chance column found missing.
    RollGameProbability::LoadTable(OOFormArray::GetForm("mID\tChance_0\tChance_1\r\n101\t1\t1\r\n"));
    EXPECT_EQ(log.Matching({RollGameProbability::Path(), "no column Chance_2"}).size(), 1u) << log.Text();
}

TEST_F(TableLog, TheFixtureTablesLoadWithoutAWord)
{
    TableManager::CheckAllTables();
    // Counterpart to the cases above: a weapon table with its key columns must not be mentioned at
    // this log level.
    EXPECT_EQ(log.Matching({"Tables/Battle/Weapon.txt"}).size(), 0u) << log.Text();
}

} // namespace
