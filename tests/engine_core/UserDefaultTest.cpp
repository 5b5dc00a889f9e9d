/*
 * Checks that the key and value store keeps its data on disk through restarts, cut-off writes and
 * failed writes. The fixture points the writable path at a new temporary directory, where the
 * store file then lives. Destroying the instance stands for a restart, since the next getInstance
 * loads from disk again. The last test needs no file and feeds text straight to the parser.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

namespace {
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kestrafin_ud_XXXXXX";
        dir = mkdtemp(pattern);
        oldWritable = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(dir);
        // Drops an instance that may have loaded from the old path, so the first one a test asks
        // for reads the temporary directory.
        UserDefault::destroyInstance();
    }
    void TearDown() override
    {
        UserDefault::destroyInstance();
        // The file path follows the writable path, so the files are removed before that is
        // restored. They also go before rmdir, which takes just an empty directory.
        std::remove(UserDefault::getFilePath().c_str());
        std::remove((UserDefault::getFilePath() + ".tmp").c_str());
        rmdir(dir.c_str());
        FileUtils::getInstance()->setWritablePath(oldWritable);
    }
    std::string dir, oldWritable;
};
} // namespace

TEST_F(UserDefaultTest, ValuesSurviveAReloadOnlyAfterFlush)
{
    auto* ud = UserDefault::getInstance();
    // Newlines end records, tabs part key from value and the backslash escapes, so this value
    // survives only if all three are escaped.
    ud->setStringForKey("name", "line1\nline2\ttab\\slash");
    ud->setIntegerForKey("gold", -1234);
    ud->setBoolForKey("music", true);
    ud->setFloatForKey("volume", 0.3f);
    ud->setStringForKey("empty", "");
    ASSERT_TRUE(ud->flush());
    // Set after the flush, so it is lost below: destroying the instance does not save.
    ud->setIntegerForKey("unflushed", 5);

    UserDefault::destroyInstance();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("name"), "line1\nline2\ttab\\slash");
    EXPECT_EQ(ud->getIntegerForKey("gold"), -1234);
    EXPECT_TRUE(ud->getBoolForKey("music"));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.3f);
    // A key with an empty value is still present, unlike one that was never stored.
    EXPECT_TRUE(ud->hasKey("empty"));
    EXPECT_FALSE(ud->hasKey("unflushed"));
    EXPECT_EQ(ud->getIntegerForKey("unflushed", 9), 9);
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
}

TEST_F(UserDefaultTest, InterruptedFlushKeepsThePreviousContents)
{
    auto* ud = UserDefault::getInstance();
    ud->setStringForKey("key", "old");
    ASSERT_TRUE(ud->flush());
    // A crash mid-flush leaves a partial temporary file beside the store.
    {
        std::ofstream partial(UserDefault::getFilePath() + ".tmp", std::ios::binary);
        partial << "kestrafin-store 1\nkey\tne";
    }
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("key"), "old");

    // A torn main file (last line cut) keeps its complete lines only.
    {
        std::ofstream torn(UserDefault::getFilePath(), std::ios::binary);
        // The record for b has no closing newline, so its value might be cut short, as "2" would
        // be from "25", and it is dropped.
        torn << "kestrafin-store 1\na\t1\nb\t2";
    }
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("a"), "1");
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("b"));
}

TEST_F(UserDefaultTest, FlushIntoAMissingDirectoryFailsAndChangesNothing)
{
    FileUtils::getInstance()->setWritablePath(dir + "/no/such/dir");
    auto* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "v");
    EXPECT_FALSE(ud->flush());
    // TearDown builds the paths it removes from this setting, so it has to point at the temporary
    // directory again.
    FileUtils::getInstance()->setWritablePath(dir);
}

TEST(UserDefaultFormat, ParseRejectsForeignText)
{
    std::map<std::string, std::string> out;
    EXPECT_FALSE(UserDefault::parse("not a store", out));
    EXPECT_TRUE(out.empty());
    std::map<std::string, std::string> in{{"a=b", "c\\d"}, {"", "empty key"}};
    EXPECT_TRUE(UserDefault::parse(UserDefault::serialize(in), out));
    EXPECT_EQ(out, in);
    // The header is valid here, but one unknown escape makes the whole parse fail.
    EXPECT_FALSE(UserDefault::parse("kestrafin-store 1\nbad\\q\tx\n", out));
}
