// A skeleton or atlas that is missing or does not parse is logged with its
// path and the reader's reason; the factory still gives null and keeps what it had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "SkeletonTestUtil.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/Factory.h"
#include "support/LogCapture.h"

using skeleton::Factory;

namespace {

// Points the shared FileUtils at a temporary folder holding two broken files and captures log
// lines from warning level up. Cases call the factory, then look for the message that names the
// failing input.
class SkeletonLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process: ctest runs these cases side by side.
        mRoot =
            (std::filesystem::temp_directory_path() / ("kestrafin_skeleton_log_" + std::to_string(getpid())))
                .string();
        // A folder left by an earlier process with the same id would otherwise mix into this run.
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot + "/Broken");
        // The elements are never closed, which makes the text malformed. The temporary stream
        // closes at the end of the statement, so the file is complete before it is read.
        std::ofstream(mRoot + "/Broken/skeleton.xml") << "<skeleton name=\"B\"><armature name=\"A\">";
        std::ofstream(mRoot + "/Broken/texture.xml") << "<atlas";
        engine::FileUtils::getInstance()->setResourceRoot(mRoot);
        Factory::getInstance()->clear();
    }
    void TearDown() override
    {
        Factory::getInstance()->clear();
        // The resource root outlives the case, so it is set back to the fixtures before the
        // temporary folder is deleted.
        engine::FileUtils::getInstance()->setResourceRoot(skeleton_test::fixtureDir());
        std::filesystem::remove_all(mRoot);
    }
    std::string mRoot;
    kftest::LogCapture log{engine::log::Level::Warn};
};

TEST_F(SkeletonLog, AMissingFileIsNamed)
{
    EXPECT_EQ(Factory::getInstance()->loadSkeletonData("Gone/skeleton.xml"), nullptr);
    EXPECT_EQ(Factory::getInstance()->loadTextureAtlas("Gone/texture.xml"), nullptr);
    // Exactly one line is expected, so a failure logged twice would fail as well. The captured
    // text is printed to help find the cause.
    EXPECT_EQ(log.Matching({"skeleton file Gone/skeleton.xml not found"}).size(), 1u) << log.Text();
    EXPECT_EQ(log.Matching({"atlas file Gone/texture.xml not found"}).size(), 1u) << log.Text();
}

TEST_F(SkeletonLog, AFileThatDoesNotParseIsNamedWithTheReason)
{
    EXPECT_EQ(Factory::getInstance()->loadSkeletonData("Broken/skeleton.xml"), nullptr);
    EXPECT_EQ(Factory::getInstance()->loadTextureAtlas("Broken/texture.xml"), nullptr);
    auto skeletonLines = log.Matching({"skeleton file Broken/skeleton.xml does not parse: "});
    ASSERT_EQ(skeletonLines.size(), 1u) << log.Text();
    // The message must be longer than its fixed beginning, which shows that a reason follows
    // without tying the test to the parser's wording.
    EXPECT_GT(skeletonLines[0].message.size(),
              std::string("skeleton file Broken/skeleton.xml does not parse: ").size())
        << "the reason is given";
    EXPECT_EQ(log.Matching({"atlas file Broken/texture.xml does not parse"}).size(), 1u) << log.Text();
    EXPECT_EQ(skeletonLines[0].tag, "skeleton");
}

TEST_F(SkeletonLog, BytesInMemoryAndAnUnknownArmatureAreNamed)
{
    const char broken[] = "<skeleton";
    // Data from memory has no path, so the third argument supplies the name that appears in the
    // log.
    EXPECT_EQ(Factory::getInstance()->addSkeletonData(broken, sizeof broken - 1, "Mem"), nullptr);
    EXPECT_EQ(log.Matching({"skeleton data 'Mem' does not parse"}).size(), 1u) << log.Text();
    // The lookup still returns null; the log line adds which armature was asked for.
    EXPECT_EQ(Factory::getInstance()->buildArmature("Nobody"), nullptr);
    EXPECT_EQ(log.Matching({"armature 'Nobody'"}).size(), 1u) << log.Text();
}

} // namespace
