// The save's writer thread on its own (with a write that records, and can be
// held inside a write), and the save store writing through it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DataTestUtil.h"
#include "data/GameSaver.h"
#include "data/SaveFileWriter.h"
#include "engine/core/Log.h"

namespace {

/// A write function that records what it was given, fails for paths starting with "bad",
/// and can be held inside a write until let go.
class Recorder {
public:
    SaveFileWriter::WriteFunction Function()
    {
        return [this](const std::string& path, const std::string& bytes) {
            std::unique_lock<std::mutex> lock(mMutex);
            mWrites.emplace_back(path, bytes);
            mEntered.notify_all();
            mChanged.wait(lock, [&] { return !mHeld; });
            return path.compare(0, 3, "bad") != 0;
        };
    }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeld = true;
    }
    void LetGo()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mHeld = false;
        }
        mChanged.notify_all();
    }
    /// Waits until n writes have begun.
    void WaitForWrites(size_t n)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mEntered.wait(lock, [&] { return mWrites.size() >= n; });
    }
    std::vector<std::pair<std::string, std::string>> Writes()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mWrites;
    }

private:
    std::mutex mMutex;
    std::condition_variable mEntered, mChanged;
    bool mHeld = false;
    std::vector<std::pair<std::string, std::string>> mWrites;
};

using Writes = std::vector<std::pair<std::string, std::string>>;

TEST(SaveFileWriter, SavesWaitingForABusyWriterMergeIntoTheLatestOfEachFile)
{
    Recorder disk;
    SaveFileWriter writer(disk.Function());
    disk.Hold();
    writer.Post("a", "1");
    disk.WaitForWrites(1); // "a" 1 is being written and cannot be merged any more
    writer.Post("a", "2");
    writer.Post("b", "1");
    writer.Post("a", "3");
    writer.Post("b", "2");
    disk.LetGo();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(disk.Writes(), (Writes{{"a", "1"}, {"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(writer.WritesDone(), 3u);
    // An idle writer writes a new save at once.
    writer.Post("a", "4");
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(disk.Writes().back(), (std::pair<std::string, std::string>{"a", "4"}));
}

TEST(SaveFileWriter, FlushWaitsForWhatWasPostedAndTellsOfAFailureOnce)
{
    Recorder disk;
    SaveFileWriter writer(disk.Function());
    EXPECT_TRUE(writer.Flush()); // nothing posted
    disk.Hold();
    writer.Post("bad/save.dat", "x");
    bool flushed = false;
    std::thread waiter([&] { flushed = writer.Flush(); });
    disk.WaitForWrites(1);
    disk.LetGo();
    waiter.join();
    EXPECT_FALSE(flushed);
    EXPECT_EQ(writer.WritesFailed(), 1u);
    EXPECT_TRUE(writer.Flush()); // told once
    writer.Post("good/save.dat", "y");
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.WritesDone(), 2u);
}

TEST(SaveFileWriter, EndingWritesWhatIsStillWaiting)
{
    Recorder disk;
    std::thread letGo;
    {
        SaveFileWriter writer(disk.Function());
        disk.Hold();
        writer.Post("a", "1");
        disk.WaitForWrites(1);
        writer.Post("a", "2");
        letGo = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            disk.LetGo();
        });
    } // the writer ends here, once it has written both
    letGo.join();
    EXPECT_EQ(disk.Writes(), (Writes{{"a", "1"}, {"a", "2"}}));
}

class BackgroundSave : public datatest::DataTest {};

TEST_F(BackgroundSave, WritesTheProfileAsItWasWhenSavedWithItsBackup)
{
    GameSaver saver("abcdefghijk");
    saver.WriteInBackground();
    saver.SetInt("gold", 100, true);
    ASSERT_TRUE(saver.SaveGame());
    // The game goes on changing the profile while the save is written.
    saver.SetInt("gold", 150, true);
    saver.SetString("later", "only in memory", true);
    ASSERT_TRUE(saver.FlushSaves());
    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", -1), 100);
    EXPECT_EQ(reader.GetString("later", "absent"), "absent");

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
    std::filesystem::remove_all(mScratch + "gone");
    std::vector<std::string> lines;
    std::mutex linesMutex; // the writer's thread logs
    engine::log::setSink([&](engine::log::Level level, const char* tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(linesMutex);
        if (level == engine::log::Level::Error && std::string(tag) == "save") lines.push_back(message);
    });
    EXPECT_TRUE(saver.SaveGame()); // handed over
    EXPECT_FALSE(saver.FlushSaves());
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
