// A table that is missing, or lacks a column the loader needs, is logged with
// its path; the loaders still give the same empty results.
#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "data/OOFormArray.h"
#include "data/RollGameProbability.h"
#include "data/TableDamage.h"
#include "data/TableManager.h"
#include "support/LogCapture.h"

namespace {

// Feeds the table loaders broken input and checks both what they give back and what they log. Text
// arrives either by path, where GetFromPath returns null for a missing, empty or non-text file, or
// through GetForm, whose form goes on to a loader or to the damage check. The log member is
// capturing before a test's body starts, so a match count of one means the problem was said and
// not repeated. Loaded tables are static and would carry over into the next test, hence the
// clearing in TearDown.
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
    struct Case {
        const char* text;
        bool twoKeys;
        const char* missing;
    };
    // The weapon loader needs both mID and mLevel, the enemy loader only mID; each text leaves out
    // exactly one needed column.
    const Case cases[] = {{"mLevel\tmAttack\r\n1\t2\r\n", true, "mID"},
                          {"mID\tmAttack\r\n101\t2\r\n", true, "mLevel"},
                          {"mName\tmHP\r\nx\t2\r\n", false, "mID"}};
    for (const Case& c : cases) {
        // Two cases load the same weapon path, so lines kept from the first would spoil the count
        // of one in the second.
        log.Clear();
        if (c.twoKeys) {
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
    // The header stops at Chance_1, so the first chance column found missing is Chance_2.
    RollGameProbability::LoadTable(OOFormArray::GetForm("mID\tChance_0\tChance_1\r\n101\t1\t1\r\n"));
    EXPECT_EQ(log.Matching({RollGameProbability::Path(), "no column Chance_2"}).size(), 1u) << log.Text();
}

TEST_F(TableLog, TheFixtureTablesLoadWithoutAWord)
{
    TableManager::CheckAllTables();
    EXPECT_EQ(log.Matching({"Tables/Battle/Weapon.txt"}).size(), 0u) << log.Text();
}

} // namespace

TEST_F(TableLog, DamageInsideATableIsSaidOnceANamedLineAndColumnWithABoundOnNumbers)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> said; ///< pieces of the one line; empty: nothing said
    };
    const Case cases[] = {
        {"whole", "mID\tmHP\tmName\r\n1\t30\tScarab\r\n2\t40\tBeetle\r\n", {}},
        {"cut short",
         "mID\tmHP\tmName\r\n1\t30\tScarab\r\n2\t4",
         {"line 3 has 2 of its 3 cells", "cut short"}},
        {"text for a number",
         "mID\tmHP\tmName\r\n1\t30\tScarab\r\n2\tlots\tBeetle\r\n3\t5\tWasp\r\n",
         {"line 3, column mHP: 'lots' is not a number", "1 such cells"}},
        {"huge",
         "mID\tmHP\tmName\r\n1\t99999999999999\tScarab\r\n2\t-1e12\tBeetle\r\n",
         {"line 2, column mHP: 99999999999999 is beyond the 100000000", "2 such cells"}},
        {"comments and names are not numbers",
         "mID\tmHP\tmName\r\n//note\tx\tx\r\n1\t30\t7 Scarabs\r\n2\t40\tx\r\n",
         {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The cases share one table path, so a line remembered as already written could be held
        // back in a later case.
        engine::log::forgetWrittenOnce();
        std::unique_ptr<OOFormArray> form(OOFormArray::GetForm(c.text));
        TableDamage::Check(*form, "Tables/Case.txt");
        std::vector<std::string> pieces{"table Tables/Case.txt"};
        pieces.insert(pieces.end(), c.said.begin(), c.said.end());
        EXPECT_EQ(log.Matching(pieces).size(), c.said.empty() ? 0u : 1u) << c.name << "\n" << log.Text();
        // Counts every captured line, so an extra message that lacks the expected pieces fails
        // too.
        EXPECT_EQ(log.Lines().size(), c.said.empty() ? 0u : 1u) << c.name << "\n" << log.Text();
        if (std::string(c.name) == "huge") {
            // Row 1 is the first row below the header. With this bound, 21 such values add up to
            // 2100000000, still under the 32-bit limit of 2147483647.
            EXPECT_EQ(form->GetInt("mHP", 1), 100000000) << "bounded, so sums of them stay inside an int";
            EXPECT_EQ(form->GetInt("mHP", 2), -100000000);
        }
    }
}

TEST_F(TableLog, ATableThatIsNotTextIsRefusedWithItsLine)
{
    engine::FileUtils::getInstance()->setResourceRoot(mScratch);
    datatest::WriteFile(mScratch + "Tables/Garbage.txt",
                        std::string("mID\tmHP\r\n1\t2\r\n") + "\x01\x02\x03");
    EXPECT_EQ(OOFormArray::GetFromPath("Tables/Garbage.txt"), nullptr);
    EXPECT_EQ(log.Matching({"table Tables/Garbage.txt is not text (byte 0x01 on line 3)"}).size(), 1u)
        << log.Text();
}
