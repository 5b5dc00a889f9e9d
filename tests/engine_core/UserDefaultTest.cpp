#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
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
    EXPECT_TRUE(ud->flush()); // handed to the writer
    EXPECT_FALSE(UserDefault::waitForWrites());
    EXPECT_TRUE(UserDefault::waitForWrites()); // told once
    FileUtils::getInstance()->setWritablePath(dir);
}

namespace {
/// Holds the thread that wrote a file, once the file is renamed into place, until let go
/// (the written hook is the one place the writer's thread can be stopped from outside).
struct HeldWriter {
    static HeldWriter& get()
    {
        static HeldWriter held;
        return held;
    }
    static void hook(const std::string&)
    {
        HeldWriter& h = get();
        std::unique_lock<std::mutex> lock(h.mutex);
        ++h.written;
        h.changed.notify_all();
        if (std::this_thread::get_id() == h.testThread) {
            ++h.inTheCall;
            return; // a write in the caller's call is not held: the test fails rather than hangs
        }
        h.changed.wait(lock, [&] { return !h.held; });
    }
    void letGo()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    int written = 0, inTheCall = 0;
    std::thread::id testThread = std::this_thread::get_id();
};

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// A setting changed in a frame is written by the store's thread: the frame does not
// wait for the disk, though the thread is busy with the write before; it is on disk
// soon after without anyone waiting for it.
TEST_F(UserDefaultTest, AFlushDoesNotWaitForTheWriteBeforeItAndLandsSoonAfter)
{
    HeldWriter& held = HeldWriter::get();
    FileUtils::setWrittenHook(&HeldWriter::hook);
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("MusicOn", false);
    ASSERT_TRUE(ud->flush());
    {
        std::unique_lock<std::mutex> lock(held.mutex);
        ASSERT_TRUE(held.changed.wait_for(lock, std::chrono::seconds(10), [&] { return held.written >= 1; }));
    }
    // The writer is held inside its write; the next frame's setting is handed over all the same.
    ud->setBoolForKey("MusicOn", true);
    EXPECT_TRUE(ud->flush());
    EXPECT_EQ(fileText(UserDefault::getFilePath()), "kestrafin-store 1\nMusicOn\tfalse\n");
    held.letGo();
    const std::string latest = "kestrafin-store 1\nMusicOn\ttrue\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (fileText(UserDefault::getFilePath()) != latest && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fileText(UserDefault::getFilePath()), latest);
    EXPECT_TRUE(UserDefault::waitForWrites());
    FileUtils::setWrittenHook(nullptr);
    EXPECT_EQ(held.written, 2);
    EXPECT_EQ(held.inTheCall, 0);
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
