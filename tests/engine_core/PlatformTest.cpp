/*
 * Exercises file lookup, whole-file reads and writes, clean-up of temporary files, calendar
 * arithmetic and the Java call bridge on a POSIX host. The file tests share a fixture that builds
 * a fresh tree under /tmp and points the FileUtils singleton at it, then puts the earlier resource
 * root and search paths back. The singleton, the written hook, the log sink, the calendar override
 * and the bridge handler are process-wide state, so the tests put them back once done, or later
 * tests would run against them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"

using namespace engine;

namespace {
// Gives each test its own directory tree, so files left by one test cannot satisfy a lookup in
// another.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kestrafin_fu_XXXXXX";
        // The trailing slash lets the tests append relative names to root directly.
        root = std::string(mkdtemp(pattern)) + "/";
        mkdir((root + "res").c_str(), 0755);
        mkdir((root + "res/Assets").c_str(), 0755);
        // The same name gets different text in the two search folders, so the text read back tells
        // which folder won.
        write("res/both.txt", "from res");
        write("res/Assets/both.txt", "from assets");
        write("res/Assets/only.txt", "only assets");
        write("top.txt", "at root");
        auto* fu = FileUtils::getInstance();
        // The old settings must be read before the setters below replace them.
        savedRoot = fu->getResourceRoot();
        savedPaths = fu->getSearchPaths();
        fu->setResourceRoot(root);
        fu->setSearchPaths({"res", "res/Assets"});
    }
    void TearDown() override
    {
        // A test may have installed another reader. A plain one replaces it here, and the pointer
        // is fetched only afterwards because the former instance is no longer the current one.
        FileUtils::setInstance(std::make_unique<FileUtils>());
        auto* fu = FileUtils::getInstance();
        fu->setResourceRoot(savedRoot);
        // The list is emptied first so that this test's folders do not stay in it beside the saved
        // ones.
        fu->setSearchPaths({});
        for (const auto& p : savedPaths)
            fu->addSearchPath(p);
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Creates or overwrites a file under root; its folder must already exist. The unnamed stream
    // is destroyed at the end of the statement, which flushes and closes it, so the next line can
    // read the file.
    void write(const std::string& rel, const std::string& text)
    {
        std::ofstream(root + rel, std::ios::binary) << text;
    }
    std::string root, savedRoot;
    std::vector<std::string> savedPaths;
};

// Stands in for the game's deciphering reader: every byte read is transformed.
class UpperReader : public FileUtils {
public:
    Data getDataFromFile(const std::string& filename) override
    {
        // The qualified call runs the base read; an unqualified one would call this override again
        // without end.
        Data d = FileUtils::getDataFromFile(filename);
        // Unsigned char keeps the argument of toupper in its valid range for bytes above 127, and
        // the reference changes the data in place.
        for (unsigned char& c : d.bytes())
            c = static_cast<unsigned char>(std::toupper(c));
        return d;
    }
};
} // namespace

TEST_F(FileUtilsTest, SearchPathsInOrderThenRootThenNothing)
{
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), root + "res/both.txt");
    EXPECT_EQ(fu->fullPathForFilename("only.txt"), root + "res/Assets/only.txt");
    EXPECT_EQ(fu->fullPathForFilename("top.txt"), root + "top.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("res"), ""); // folders are not files
    // An absolute path to an existing file comes back unchanged, without a search folder in front.
    EXPECT_EQ(fu->fullPathForFilename(root + "top.txt"), root + "top.txt");
    // From res, "../top.txt" and "Assets/../../top.txt" would both reach root's top.txt, which
    // exists. The empty answer therefore shows that the climb was refused, not that the file was
    // absent. The last name mixes in a backslash as separator.
    for (const char* escape : {"../top.txt", "Assets/../../top.txt", "..", "x/..\\top.txt"}) {
        SCOPED_TRACE(escape);
        EXPECT_EQ(fu->fullPathForFilename(escape), "");
    }
    EXPECT_EQ(fu->fullPathForFilename("..top.txt"),
              ""); // a name that merely starts with dots is fine (absent here)
    // With the file present, the lookup succeeds, which proves that the empty answer above came
    // from absence and not from the leading dots.
    write("res/..ok.txt", "dots");
    EXPECT_EQ(fu->fullPathForFilename("..ok.txt"), root + "res/..ok.txt");
    EXPECT_TRUE(fu->isFileExist("only.txt"));
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from res");
    Data d = fu->getDataFromFile("only.txt");
    EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), "only assets");
    EXPECT_TRUE(fu->getDataFromFile("missing.txt").isNull());
    // Starts at a non-zero value so that the zero checked below must have been written by the
    // failing call.
    size_t size = 99;
    EXPECT_EQ(fu->getFileData("missing.txt", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileUtilsTest, ReplacementReaderKeepsPathsAndOverridesByteReads)
{
    // Set on the old instance, before the swap, so finding it on the new one proves that
    // setInstance carries the paths over.
    FileUtils::getInstance()->setWritablePath(root);
    FileUtils::setInstance(std::make_unique<UpperReader>());
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), root + "res/both.txt");
    EXPECT_EQ(fu->getWritablePath(), root);
    Data d = fu->getDataFromFile("both.txt");
    EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), "FROM RES");
    // Text reads keep the original case: getStringFromFile does not pass through the overridden
    // getDataFromFile.
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from res");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFile)
{
    std::string path = root + "save.bin";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first", 5));
    // Shorter than the first content on purpose: writing over the old bytes in place would leave
    // "2ndst".
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "2nd", 3));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "2nd");
    // Each write had a temporary file of its own, and none is left.
    for (const auto& e : std::filesystem::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find("save.bin.tmp"), std::string::npos) << e.path();
    // A missing folder makes the write fail.
    EXPECT_FALSE(FileUtils::writeFileAtomically(root + "no/dir/save.bin", "x", 1));
}

TEST_F(FileUtilsTest, TemporariesOfEndedWritersAreRemovedOthersKept)
{
    // A pid that has ended: a child that exits at once, reaped.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Until it is reaped, the ended child stays in the process table and its pid still counts as
    // existing. Reaping makes the pid truly gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child), self = std::to_string(::getpid());
    const std::string path = root + "UserDefault.txt";
    // A temporary is named after its file, then ".tmp.", the writer's pid and a write number. With
    // pid 4242 the second name is "UserDefault.txt.tmp.4242.27".
    const std::vector<std::string> removed = {"UserDefault.txt.tmp." + ended + ".1",
                                              "UserDefault.txt.tmp." + ended + ".27"};
    // Each name misses one condition for removal: an ended writer, the full pid and number shape,
    // or the right file name.
    const std::vector<std::string> kept = {"UserDefault.txt.tmp." + self +
                                               ".1",                       // this process: may be writing now
                                           "UserDefault.txt.tmp.1.1",      // a live process (init)
                                           "UserDefault.txt.tmp.notes",    // not of our shape
                                           "UserDefault.txt.tmp." + ended, // no write number
                                           "Other.txt.tmp." + ended + ".1", // another file's
                                           "UserDefault.txt"};
    for (const auto* names : {&removed, &kept})
        for (const std::string& name : *names)
            std::ofstream(root + name) << "x";
    // The result is the number of files removed, here the two of the ended child.
    EXPECT_EQ(FileUtils::removeTemporariesOfEndedWriters(path), 2);
    for (const std::string& name : removed)
        EXPECT_FALSE(std::filesystem::exists(root + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(root + name)) << name;
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(FileUtils::removeTemporariesOfEndedWriters(root + "missing/UserDefault.txt"), 0);
}

// What the hook saw: each path, and the file's bytes at that moment (a page copies them out then).
std::vector<std::pair<std::string, std::string>> writtenSeen;

// Reads the file from inside the hook, so a recorded pair proves that the new content was already
// under its final name when the hook ran.
void recordWritten(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FileUtils::readWholeFile(path, bytes);
    writtenSeen.emplace_back(path, std::string(bytes.begin(), bytes.end()));
}

TEST_F(FileUtilsTest, WrittenHookHearsOfEachWholeWriteOnly)
{
    writtenSeen.clear();
    FileUtils::setWrittenHook(recordWritten);
    const std::string path = root + "save.bin";
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, "first", 5));
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, "2nd", 3));
    // A failed write must add no entry, so expected holds two pairs after three attempts.
    EXPECT_FALSE(FileUtils::writeFileAtomically(root + "no/dir/save.bin", "x", 1));
    // Clearing the hook stops the reports but not the writes: the next one still succeeds and
    // leaves no entry.
    FileUtils::setWrittenHook(nullptr);
    EXPECT_TRUE(FileUtils::writeFileAtomically(path, "unheard", 7));
    const std::vector<std::pair<std::string, std::string>> expected{{path, "first"}, {path, "2nd"}};
    EXPECT_EQ(writtenSeen, expected);
}

TEST_F(FileUtilsTest, WholeFileReadsStopAtTheSizeLimit)
{
    // Sparse files: no bytes stored, so the sizes cost nothing to make.
    const std::string atLimit = root + "at_limit.bin", above = root + "above.bin";
    // truncate works only on an existing file, so both are created empty first and then extended.
    write("at_limit.bin", "");
    write("above.bin", "");
    ASSERT_EQ(truncate(atLimit.c_str(), static_cast<off_t>(FileUtils::kMaxFileBytes)), 0);
    ASSERT_EQ(truncate(above.c_str(), static_cast<off_t>(FileUtils::kMaxFileBytes) + 1), 0);
    std::vector<std::string> logged;
    // The sink holds a reference to the local list, so it has to be removed before the list goes
    // out of scope. Messages of other levels or tags are ignored.
    log::setSink([&](log::Level level, const char* tag, const std::string& message) {
        if (level == log::Level::Error && std::string(tag) == "file") logged.push_back(message);
    });
    // Filled beforehand to show that a refused read empties the caller's buffer and leaves no old
    // bytes in it.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(FileUtils::readWholeFile(above, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(FileUtils::getInstance()->getDataFromFile(above).isNull());
    // One message for each of the two refused reads.
    EXPECT_EQ(logged.size(), 2u);
    // Stops the test here if nothing was logged, since logged[0] is read next.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find(above), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("limit"), std::string::npos) << logged[0];
    logged.clear();
    // The limit is inclusive: exactly kMaxFileBytes is read in full, and one byte more is refused.
    ASSERT_TRUE(FileUtils::readWholeFile(atLimit, bytes));
    EXPECT_EQ(bytes.size(), FileUtils::kMaxFileBytes);
    EXPECT_TRUE(logged.empty());
    log::setSink({});
}

TEST(Calendar, OverrideAndDayDifferences)
{
    Calendar::setOverride({2024, 2, 28});
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(Calendar::today(), (CalendarDate{2024, 2, 28}));
    Calendar::clearOverride();
    // Without an override the date comes from the running system, so only bounds can be checked.
    CalendarDate now = Calendar::today();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    struct Case {
        CalendarDate a, b;
        int days;
    };
    // The count runs from a to b and is negative when b is earlier. From 28 February 2024 to 1
    // March is 2 because the 29th lies between. The last case is 30 * 365 = 10950 plus the 7 leap
    // days from 1972 to 1996.
    const Case cases[] = {
        {{2024, 2, 28}, {2024, 3, 1}, 2}, // leap year
        {{2023, 2, 28}, {2023, 3, 1}, 1},   {{2023, 12, 31}, {2024, 1, 1}, 1},
        {{2024, 1, 1}, {2023, 1, 1}, -365}, {{1970, 1, 1}, {2000, 1, 1}, 10957},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calendar::daysBetween(c.a, c.b), c.days);
}

TEST(JavaBridge, InstalledHandlerAnswersOtherwiseEmpty)
{
    // Cleared first so that the empty answer does not depend on a handler set elsewhere.
    JavaBridge::setHandler(nullptr);
    EXPECT_EQ(JavaBridge::callStaticStringMethod("org/Foo", "getName", "x"), "");
    // Joins all three arguments in order, so a swapped or lost one would show in the result.
    JavaBridge::setHandler([](const std::string& cls, const std::string& method, const std::string& arg) {
        return cls + "." + method + "(" + arg + ")";
    });
    EXPECT_TRUE(JavaBridge::hasHandler());
    EXPECT_EQ(JavaBridge::callStaticStringMethod("org/Foo", "getName", "x"), "org/Foo.getName(x)");
    JavaBridge::setHandler(nullptr);
    EXPECT_FALSE(JavaBridge::hasHandler());
}
