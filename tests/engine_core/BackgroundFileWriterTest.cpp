// The file writer's thread on its own, with a write that records, and can be
// held inside a write.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/BackgroundFileWriter.h"

namespace {

/// A write function that records what it was given, fails for paths starting with "bad",
/// and can be held inside a write until let go.
class Recorder {
public:
    engine::BackgroundFileWriter::WriteFunction Function()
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

TEST(BackgroundFileWriter, SavesWaitingForABusyWriterMergeIntoTheLatestOfEachFile)
{
    Recorder disk;
    engine::BackgroundFileWriter writer(disk.Function(), "tests");
    disk.Hold();
    writer.post("a", "1");
    disk.WaitForWrites(1); // "a" 1 is being written and cannot be merged any more
    writer.post("a", "2");
    writer.post("b", "1");
    writer.post("a", "3");
    writer.post("b", "2");
    disk.LetGo();
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(disk.Writes(), (Writes{{"a", "1"}, {"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(writer.writesDone(), 3u);
    // An idle writer writes a new save at once.
    writer.post("a", "4");
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(disk.Writes().back(), (std::pair<std::string, std::string>{"a", "4"}));
}

TEST(BackgroundFileWriter, FlushWaitsForWhatWasPostedAndTellsOfAFailureOnce)
{
    Recorder disk;
    engine::BackgroundFileWriter writer(disk.Function(), "tests");
    EXPECT_TRUE(writer.flush()); // nothing posted
    disk.Hold();
    writer.post("bad/save.dat", "x");
    bool flushed = false;
    std::thread waiter([&] { flushed = writer.flush(); });
    disk.WaitForWrites(1);
    disk.LetGo();
    waiter.join();
    EXPECT_FALSE(flushed);
    EXPECT_EQ(writer.writesFailed(), 1u);
    EXPECT_TRUE(writer.flush()); // told once
    writer.post("good/save.dat", "y");
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(writer.writesDone(), 2u);
}

TEST(BackgroundFileWriter, EndingWritesWhatIsStillWaiting)
{
    Recorder disk;
    std::thread letGo;
    {
        engine::BackgroundFileWriter writer(disk.Function(), "tests");
        disk.Hold();
        writer.post("a", "1");
        disk.WaitForWrites(1);
        writer.post("a", "2");
        letGo = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            disk.LetGo();
        });
    } // the writer ends here, once it has written both
    letGo.join();
    EXPECT_EQ(disk.Writes(), (Writes{{"a", "1"}, {"a", "2"}}));
}

} // namespace
