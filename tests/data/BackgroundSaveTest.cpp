// The save store writing through the file writer's thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "DataTestUtil.h"
#include "data/GameSaver.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

class BackgroundSave : public datatest::DataTest {};

// SaveGame must take the profile as it is at the call. Gold set to 150 and the new member come
// after it, so the file holds 100 and no "later".
TEST_F(BackgroundSave, WritesTheProfileAsItWasWhenSavedWithItsBackup)
{
    GameSaver saver("abcdefghijk");
    saver.WriteInBackground();
    saver.SetInt("gold", 100, true);
    ASSERT_TRUE(saver.SaveGame());
    // The game goes on changing the profile while the save is written.
    saver.SetInt("gold", 150, true);
    saver.SetString("later", "only in memory", true);
    // Waits for the write that was handed over. Without it the reader could open the file before
    // the writer's thread is done.
    ASSERT_TRUE(saver.FlushSaves());
    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", -1), 100);
    EXPECT_EQ(reader.GetString("later", "absent"), "absent");

    // The second save carries gold 150 and turns the first file, with gold 100, into the backup.
    ASSERT_TRUE(saver.SaveGame());
    ASSERT_TRUE(saver.FlushSaves());
    GameSaver::FileCheck backup = reader.CheckFileBytes(datatest::ReadFile(saver.GetBackupPath()));
    ASSERT_EQ(backup.verdict, GameSaver::FileCheck::Verdict::Whole);
    EXPECT_EQ(backup.dictionary.at("gold"), engine::Value("100"));
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", -1), 150);
}

TEST_F(BackgroundSave, AFailedWriteIsLoggedAndToldByTheFlush)
{
    GameSaver saver("abcdefghijk");
    saver.WriteInBackground();
    saver.SetInt("gold", 100, true);
    engine::FileUtils::getInstance()->setWritablePath(mScratch + "gone/");
    // Removed after the path is set, so the folder is missing when the writer's thread gets to it.
    std::filesystem::remove_all(mScratch + "gone");
    std::vector<std::string> lines;
    std::mutex linesMutex; // the writer's thread logs
    // The sink refers to two locals of this test, so it has to be taken out before they go.
    engine::log::setSink([&](engine::log::Level level, const char* tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(linesMutex);
        if (level == engine::log::Level::Error && std::string(tag) == "save") lines.push_back(message);
    });
    EXPECT_TRUE(saver.SaveGame()); // handed over
    EXPECT_FALSE(saver.FlushSaves());
    // Comes after the flush and before the first ASSERT, which could leave the test with the sink
    // still in place.
    engine::log::setSink({});
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("gone/save.dat failed"), std::string::npos) << lines.back();
    EXPECT_EQ(saver.GetInt("gold", 0), 100);
    // The next save, where it can be written, writes the profile whole.
    engine::FileUtils::getInstance()->setWritablePath(mScratch);
    ASSERT_TRUE(saver.SaveGame());
    EXPECT_TRUE(saver.FlushSaves());
    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", -1), 100);
}

} // namespace
