/*
 * Checks the save store from typed values in memory to the bytes on disk and back. A save is JSON
 * text with a check in it, XORed with a repeating key, and a new write keeps the previous file as
 * backup. The tests provoke failures with a file-size limit, missing folders, cut files and two
 * writing processes. They then mostly look through a second store, so that values still in memory
 * cannot hide what is on disk. Errors logged under the "save" tag are part of what is expected.
 * The readable text form and the process-wide store are tested at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataTestUtil.h"
#include "data/GameConfig.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileText.h"
#include "engine/core/Log.h"

namespace {

using datatest::ReadFile;
using datatest::WriteFile;
namespace fs = std::filesystem;

/// Collects what is logged under one tag while it lives.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so it must stay in place while it lives. Lines are
    // added without a lock, which suits saves written in the call itself.
    explicit LogCapture(std::string onlyTag) : mTag(std::move(onlyTag))
    {
        engine::log::setSink([this](engine::log::Level level, const char* tag, const std::string& message) {
            if (level == engine::log::Level::Error && mTag == tag) lines.push_back(message);
        });
    }
    // A sink left behind would write into a destroyed object at the next log line.
    ~LogCapture() { engine::log::setSink({}); }
    std::vector<std::string> lines; ///< error lines of the tag
private:
    std::string mTag;
};

/// Names in the folder that start with prefix.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // compare looks at no more than the name has, so a name shorter than the prefix simply
        // differs.
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    // A directory is walked in no particular order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

class Saver : public datatest::DataTest {
protected:
    // Undoes the cipher without the store's help, so a mistake made both in writing and in reading
    // would still show. XOR with the same key byte is its own inverse. The key must not be empty,
    // since its length is the divisor.
    std::string Decipher(const std::string& bytes, const std::string& key)
    {
        std::string out = bytes;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
        return out;
    }
};

TEST_F(Saver, NewPlayerFileHoldsTheFiveMembersAndTheCheck)
{
    GameSaver saver("abcdefghijk");
    GameDataCenter profile(&saver);
    profile.ReadData();
    EXPECT_EQ(saver.GetSavePath(), mScratch + "save.dat");
    ASSERT_TRUE(profile.SaveData());

    std::string text = Decipher(ReadFile(saver.GetSavePath()), "abcdefghijk");
    engine::Value v = MiniJson::jsonDecode(text);
    ASSERT_EQ(v.getType(), engine::Value::Type::MAP) << text;
    const engine::ValueMap& m = v.asValueMap();
    // Four starting values, the version and the check.
    EXPECT_EQ(m.size(), 6u);
    EXPECT_EQ(m.at("Weapon_101_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Ship_301_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Item_201_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Enquip_Weapon_List"), engine::Value("101_0_0_0_0"));
    // The decoder gives numbers back as doubles, hence 2.0. The search in the text below makes
    // sure that the file says 2.
    EXPECT_EQ(m.at("mSaveVersion"), engine::Value(2.0)); // the version that carries the check
    EXPECT_NE(text.find("\"mSaveVersion\":2"), std::string::npos);
    EXPECT_EQ(m.at("mSaveCheck").asString().size(), 8u);
}

TEST_F(Saver, CipherStartsAtByteZeroAndRepeatsEveryElevenBytes)
{
    GameSaver saver("abcdefghijk");
    saver.SetString("k", "0123456789012345", true);
    ASSERT_TRUE(saver.SaveGame());
    std::string bytes = ReadFile(saver.GetSavePath());
    std::string plain = MiniJson::jsonEncode(saver.GetDictionary());
    // XOR changes no lengths, so the file is as long as the encoded text.
    ASSERT_EQ(bytes.size(), plain.size());
    EXPECT_EQ(bytes[0], static_cast<char>(plain[0] ^ 'a'));
    EXPECT_EQ(bytes[10], static_cast<char>(plain[10] ^ 'k'));
    // 11 % 11 is 0, so the key starts again at 'a', and byte 12 takes 'b'. A key restarted at
    // another place would fail here.
    EXPECT_EQ(bytes[11], static_cast<char>(plain[11] ^ 'a')); // the 12th byte
    EXPECT_EQ(bytes[12], static_cast<char>(plain[12] ^ 'b'));

    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetString("k", ""), "0123456789012345");
}

TEST_F(Saver, UnreadableFilesFallBackToInitGame)
{
    // Only one save is made, so no backup exists that the reads below could load in place of the
    // bad file.
    GameSaver writer("abcdefghijk");
    writer.SetInt("gold", 100, true);
    ASSERT_TRUE(writer.SaveGame());

    GameSaver other("zyxwvutsrqp"); // another key: the text is damaged
    other.SetString("kept", "yes", true);
    // The fallback adds the version to what the store already holds. The value set before the read
    // survives, and nothing from the file gets in.
    other.ReadGame();
    EXPECT_EQ(other.GetInt("gold", -1), -1);
    EXPECT_EQ(other.GetString("kept", ""), "yes");
    EXPECT_EQ(other.GetInt("mSaveVersion", 0), 1);

    // These texts are enciphered with the right key, so it is the content that gets refused and
    // not the key.
    struct Case {
        const char* name;
        std::string plain;
    } cases[] = {{"empty file", ""},
                 {"empty object", "{}"},
                 {"array", "[1,2]"},
                 {"damaged", "{\"gold\":\"5\""},
                 {"number", "42"}};
    for (const auto& c : cases) {
        // Written anew for each case, because reading a damaged save can move it out of its place.
        WriteFile(writer.GetSavePath(), writer.EncodeFileBytes(c.plain));
        GameSaver s("abcdefghijk");
        s.ReadGame();
        // The version alone: the damaged text has a readable gold member, and not even that may be
        // taken over.
        EXPECT_EQ(s.GetDictionary().size(), 1u) << c.name;
        EXPECT_EQ(s.GetInt("mSaveVersion", 0), 1) << c.name;
    }

    GameSaver fresh("abcdefghijk");
    std::remove(fresh.GetSavePath().c_str());
    fresh.ReadGame();
    EXPECT_EQ(fresh.GetDictionary().size(), 1u);
    EXPECT_EQ(fresh.GetDictionary().at("mSaveVersion"), engine::Value(1));
}

TEST_F(Saver, TypedSetAndGet)
{
    GameSaver s("abcdefghijk");
    s.SetString("gold", "100", true);
    // The last argument says whether an existing value may be replaced. With false the 100 stays,
    // with true it becomes 5.
    s.SetInt("gold", 5, false);
    EXPECT_EQ(s.GetString("gold", ""), "100");
    s.SetInt("gold", 5, true);
    EXPECT_EQ(s.GetString("gold", ""), "5");
    s.SetFloat("f", 1.5f, true);
    // Floats are kept as text with six decimals.
    EXPECT_EQ(s.GetString("f", ""), "1.500000");
    s.SetBool("b", true, true);
    EXPECT_EQ(s.GetString("b", ""), "true");

    // Few values read as false: the texts "false" and "0" and the number 0. Other content is true,
    // even the text "no" and a Value without content.
    struct BoolCase {
        engine::Value stored;
        bool expected;
    } bools[] = {{engine::Value("false"), false}, {engine::Value("0"), false}, {engine::Value("true"), true},
                 {engine::Value("no"), true},     {engine::Value(""), true},   {engine::Value(0.0), false},
                 {engine::Value(2.0), true},      {engine::Value(), true}};
    for (const auto& c : bools) {
        s.GetDictionary()["x"] = c.stored;
        // The fallback is the opposite of the expected answer, so a GetBool that merely returned
        // it would fail.
        EXPECT_EQ(s.GetBool("x", !c.expected), c.expected) << c.stored.asString();
    }
    EXPECT_TRUE(s.GetBool("absent", true));
    EXPECT_FALSE(s.GetBool("absent", false));

    // Text is read as far as its digits go, so "abc" gives 0 and not the fallback. Fractions are
    // cut off, and numbers beyond the int range stop at its ends.
    struct IntCase {
        engine::Value stored;
        int expected;
    } ints[] = {{engine::Value("12abc"), 12},
                {engine::Value("abc"), 0},
                {engine::Value(7.9), 7},
                {engine::Value(1e30), 2147483647},
                {engine::Value(-1e30), -2147483647 - 1}};
    for (const auto& c : ints) {
        s.GetDictionary()["n"] = c.stored;
        EXPECT_EQ(s.GetInt("n", -5), c.expected) << c.stored.asString();
    }
    // The fallback is for absent names only.
    EXPECT_EQ(s.GetInt("absent", -5), -5);
    EXPECT_FLOAT_EQ(s.GetFloat("f", 0), 1.5f);
    EXPECT_FLOAT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("absent", "d"), "d");
}

TEST_F(Saver, FailedWriteKeepsTheOldSaveWhole)
{
    GameSaver s("abcdefghijk");
    s.SetInt("gold", 100, true);
    ASSERT_TRUE(s.SaveGame());
    const std::string before = ReadFile(s.GetSavePath());

    // A write that runs out of room part-way: the file-size limit stops it
    // after a few bytes of a much larger save.
    s.SetString("big", std::string(64 * 1024, 'x'), true);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into an ordinary write error that SaveGame can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = s.SaveGame();
    // Put back straight after the save, before a failed check can leave the test with the limit
    // still on.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    // The value alone is 65536 bytes against a limit of 1024, so the write breaks off early. The
    // old file must be untouched byte for byte, and the half-written temporary file gone.
    EXPECT_EQ(ReadFile(s.GetSavePath()), before);
    EXPECT_EQ(FilesStartingWith(mScratch, "save.dat.tmp"), std::vector<std::string>{});
    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", 0), 100);

    // An unwritable folder: failure is reported and memory is untouched.
    engine::FileUtils::getInstance()->setWritablePath(mScratch + "missing/dir/");
    // Removed after the path is set, so the save meets a folder that does not exist.
    std::filesystem::remove_all(mScratch + "missing");
    {
        LogCapture log("save");
        EXPECT_FALSE(s.SaveGame());
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines.back().find("missing/dir/save.dat failed"), std::string::npos)
            << log.lines.back();
    }
    EXPECT_EQ(s.GetInt("gold", 0), 100);

    // A value with no JSON form refuses the save rather than writing half a file.
    engine::FileUtils::getInstance()->setWritablePath(mScratch);
    // A Value holding a single byte cannot be put into JSON. The save has to fail before it
    // touches the file, with exactly one line in the log.
    s.GetDictionary()["bad"] = engine::Value(static_cast<unsigned char>(1));
    {
        LogCapture log("save");
        EXPECT_FALSE(s.SaveGame());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("no JSON form"), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(ReadFile(s.GetSavePath()), before);
}

TEST_F(Saver, FailedWriteIsLogged)
{
    GameSaver s("abcdefghijk");
    s.SetString("big", std::string(64 * 1024, 'x'), true);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Made after the last ASSERT on the limit, so it holds only what the failing save logs.
    LogCapture log("save");
    bool ok = s.SaveGame();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("save.dat failed"), std::string::npos) << log.lines[0];
    // There was no earlier save, so the failed one must leave no file at all under the save's
    // name.
    EXPECT_FALSE(fs::exists(s.GetSavePath()));
}

// "Whole" for this format: the deciphered text is exactly one complete JSON
// object. The game's codec alone would take a cut-off object as what it read.
TEST(SaveTextCheck, WholeMeansOneCompleteObject)
{
    using Status = SaveFileText::Check::Status;
    // The offset tells where reading stopped. For a cut text it is the length: {"a":"1" has 8
    // bytes and gives 8. For a bad byte it is that byte's index: in {"a":01} the 1 at index 6 is
    // wrong, as a number may not go on after a leading 0. The case with a zero byte passes its
    // length of 9, since a plain literal would end at that byte.
    struct Case {
        std::string text;
        Status status;
        size_t offset;
    } cases[] = {
        {"{}", Status::Whole, 0},
        {"{\"a\":\"1\",\"b\":[1,-2.5e3,true,false,null,{\"c\":\"\\\"\"}]}", Status::Whole, 0},
        {" {\"a\" : 1 }\n", Status::Whole, 0},
        {"", Status::Empty, 0},
        {" \n", Status::Empty, 0},
        {"{\"a\":\"1\"", Status::CutShort, 8},
        {"{\"a\":\"1", Status::CutShort, 7},
        {"{\"a\":12", Status::CutShort, 7},
        {"{\"a\":tru", Status::CutShort, 8},
        {"{\"a\":1.", Status::CutShort, 7},
        {"{\"a\":\"\\", Status::CutShort, 7},
        {"{\"a\":1}x", Status::BadByte, 7},
        {"{\"a\":1}{\"b\":2}", Status::BadByte, 7}, // two writes one after the other
        {"{\"a\":1,,}", Status::BadByte, 7},
        {"{\"a\":01}", Status::BadByte, 6},
        {"{\"a\":x}", Status::BadByte, 5},
        {"{a:1}", Status::BadByte, 1},
        {"{\"a\":{\"\":1}}", Status::BadByte, 6}, // the codec would read {"a":{}} and stop there
        {std::string("{\"a\":\"\0\"}", 9), Status::BadByte, 6},
        {"[1,2]", Status::NotObject, 0},
        {"42", Status::NotObject, 0},
        {"\"x\"", Status::NotObject, 0},
    };
    for (const auto& c : cases) {
        SaveFileText::Check check = SaveFileText::CheckText(c.text);
        EXPECT_EQ(check.status, c.status) << c.text;
        EXPECT_EQ(check.offset, c.offset) << c.text;
    }
    // Nesting beyond the codec's limit is not something the game wrote.
    EXPECT_EQ(SaveFileText::CheckText("{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}").status,
              Status::BadByte);
}

TEST_F(Saver, EveryCutOfASaveIsDamaged)
{
    GameSaver saver("abcdefghijk");
    GameDataCenter profile(&saver);
    profile.ReadData();
    profile.addGold(1234);
    ASSERT_TRUE(profile.SaveData());
    const std::string whole = ReadFile(saver.GetSavePath());
    ASSERT_EQ(saver.CheckFileBytes(whole).verdict, GameSaver::FileCheck::Verdict::Whole);
    // Goes from the empty file up to the file short of its last byte. Each length must be found
    // damaged and come with a reason.
    for (size_t n = 0; n < whole.size(); ++n) {
        GameSaver::FileCheck check = saver.CheckFileBytes(whole.substr(0, n));
        EXPECT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Damaged) << n;
        EXPECT_FALSE(check.why.empty()) << n;
    }
    // Another key is told apart from damage.
    GameSaver other("zyxwvutsrqp");
    // The same whole bytes under another key are reported as no save of this store, so a wrong key
    // is not mistaken for a broken file.
    EXPECT_EQ(other.CheckFileBytes(whole).verdict, GameSaver::FileCheck::Verdict::NotASave);
    // A file of the right size filled with zero bytes counts as damage, not as a foreign file.
    EXPECT_EQ(saver.CheckFileBytes(std::string(whole.size(), '\0')).verdict,
              GameSaver::FileCheck::Verdict::Damaged);
}

TEST_F(Saver, TruncatedSaveLoadsTheBackupAndKeepsTheDamagedFile)
{
    GameSaver writer("abcdefghijk");
    // Three saves leave 300 in the file and 200 in the backup; 100 is gone, as only one earlier
    // save is kept.
    for (int gold : {100, 200, 300}) {
        writer.SetInt("gold", gold, true);
        ASSERT_TRUE(writer.SaveGame());
    }
    // Each write kept the one before it.
    GameSaver peek("abcdefghijk");
    GameSaver::FileCheck backup = peek.CheckFileBytes(ReadFile(writer.GetBackupPath()));
    ASSERT_EQ(backup.verdict, GameSaver::FileCheck::Verdict::Whole);
    EXPECT_EQ(backup.dictionary.at("gold"), engine::Value("200"));

    const std::string full = ReadFile(writer.GetSavePath());
    // The smallest possible cut. It takes away the closing brace, so the text is no longer a
    // complete object.
    const std::string cut = full.substr(0, full.size() - 1); // missing its last byte
    WriteFile(writer.GetSavePath(), cut);

    GameSaver reader("abcdefghijk");
    LogCapture log("save");
    reader.ReadGame();
    // The player loses one save, from 300 back to 200, and not the whole profile.
    EXPECT_EQ(reader.GetInt("gold", -1), 200);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cut short"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("loaded the backup"), std::string::npos) << log.lines[0];

    std::vector<std::string> damaged = FilesStartingWith(mScratch, "save.dat.damaged-");
    // The broken file is moved aside under a new name with its bytes unchanged, and the log line
    // gives that name.
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(ReadFile(mScratch + damaged[0]), cut);
    EXPECT_NE(log.lines[0].find(damaged[0]), std::string::npos) << log.lines[0];
    // The backup is the save again, and stays the backup.
    EXPECT_EQ(ReadFile(reader.GetSavePath()), ReadFile(reader.GetBackupPath()));

    // Saving after the recovery must leave the file set aside alone, and the next read must find a
    // whole save and set nothing more aside.
    reader.SetInt("gold", 250, true);
    ASSERT_TRUE(reader.SaveGame());
    EXPECT_EQ(ReadFile(mScratch + damaged[0]), cut);
    GameSaver again("abcdefghijk");
    again.ReadGame();
    EXPECT_EQ(again.GetInt("gold", -1), 250);
    EXPECT_EQ(FilesStartingWith(mScratch, "save.dat.damaged-").size(), 1u);
}

TEST_F(Saver, TruncatedSaveWithoutBackupStartsFreshAndIsNeverOverwritten)
{
    GameSaver writer("abcdefghijk");
    writer.SetInt("gold", 100, true);
    ASSERT_TRUE(writer.SaveGame());
    // A first save has no predecessor to keep, so the read below has nothing to fall back on.
    ASSERT_FALSE(fs::exists(writer.GetBackupPath()));
    const std::string full = ReadFile(writer.GetSavePath());
    const std::string cut = full.substr(0, full.size() - 1);
    WriteFile(writer.GetSavePath(), cut);

    GameSaver reader("abcdefghijk");
    LogCapture log("save");
    reader.ReadGame();
    EXPECT_EQ(reader.GetDictionary().size(), 1u);
    EXPECT_EQ(reader.GetInt("mSaveVersion", 0), 1);
    EXPECT_EQ(reader.GetInt("gold", -1), -1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("starting from the defaults"), std::string::npos) << log.lines[0];

    std::vector<std::string> damaged = FilesStartingWith(mScratch, "save.dat.damaged-");
    ASSERT_EQ(damaged.size(), 1u);
    // The damaged file has left its place, and reading alone writes no new one.
    EXPECT_FALSE(fs::exists(reader.GetSavePath()));

    // The next saves write a new file; the damaged one keeps every byte, and no
    // backup is ever made of it.
    reader.SetInt("gold", 5, true);
    ASSERT_TRUE(reader.SaveGame());
    // The first save creates the file and the second turns it into the backup. Two are needed to
    // show that the backup comes from a good save.
    ASSERT_TRUE(reader.SaveGame());
    EXPECT_EQ(ReadFile(mScratch + damaged[0]), cut);
    EXPECT_NE(ReadFile(reader.GetBackupPath()), cut);

    // A second damaged save goes to a name of its own, beside the first.
    WriteFile(reader.GetSavePath(), cut);
    // Now the save and its backup are both broken, so the store must reject both and start from
    // the defaults.
    WriteFile(reader.GetBackupPath(), cut);
    GameSaver third("abcdefghijk");
    third.ReadGame();
    damaged = FilesStartingWith(mScratch, "save.dat.damaged-");
    // One more than before: the earlier file keeps its name and content, and the new one does not
    // replace it.
    ASSERT_EQ(damaged.size(), 2u);
    for (const std::string& name : damaged)
        EXPECT_EQ(ReadFile(mScratch + name), cut) << name;
    EXPECT_EQ(third.GetDictionary().size(), 1u);
}

TEST_F(Saver, OldSavesLoadUnchanged)
{
    // A save written before backups existed: plain XOR of the encoder's text.
    const std::string text = "{\"gold\":\"77\",\"mSaveVersion\":1,\"Enquip_Weapon_List\":\"101_0_0_0_0\"}";
    GameSaver saver("abcdefghijk");
    WriteFile(saver.GetSavePath(), saver.EncodeFileBytes(text));
    LogCapture log("save");
    saver.ReadGame();
    EXPECT_EQ(log.lines, std::vector<std::string>{});
    EXPECT_EQ(saver.GetDictionary(), MiniJson::jsonDecode(text).asValueMap());
    // Loading an intact old save leaves no other file whose name begins with the save's.
    EXPECT_EQ(FilesStartingWith(mScratch, "save.dat."), std::vector<std::string>{});
}

// Two processes saving different profiles into one folder at once, and a
// reader reading all the while: every read is one whole write of one writer.
// The writers save as tools do (each write in the call) or as the game does
// (handed to the store's writer thread, waited for at the end).
class TwoWriters : public Saver, public ::testing::WithParamInterface<bool> {};

// The parent forks two writers and reads the file until both have ended. Each writer gives all its
// members the same stamp within a save, so a member with another stamp or a wrong member count
// exposes a mixed file.
TEST_P(TwoWriters, AtOnceNeverMixTheirSaves)
{
    const std::string key = "abcdefghijk";
    const int kSaves = 150;
    const bool inBackground = GetParam();
    // Writers of different sizes, so that bytes of one in the other show.
    auto write = [&](const std::string& who, int members) {
        // Made inside the child: a thread exists only in the process that started it and would not
        // be carried over by fork.
        GameSaver w(key);
        if (inBackground) w.WriteInBackground();
        for (int i = 0; i < kSaves; ++i) {
            const std::string stamp = who + "-" + std::to_string(i);
            for (int k = 0; k < members; ++k)
                w.SetString("k" + std::to_string(k), stamp, true);
            // _exit ends the child on the spot. Returning would run the fixture's TearDown there
            // and delete the folder that the parent and the other writer still use.
            if (!w.SaveGame()) _exit(1);
        }
        // Ending the process also ends the writer's thread, so pending saves have to be waited for
        // first. The exit code passes their result to the parent.
        _exit(w.FlushSaves() ? 0 : 1);
    };
    pid_t a = fork();
    ASSERT_GE(a, 0);
    if (a == 0) write("A", 120);
    pid_t b = fork();
    ASSERT_GE(b, 0);
    if (b == 0) write("B", 300);

    GameSaver reader(key);
    int reads = 0, seenA = 0, seenB = 0, bad = 0;
    std::string firstBad;
    auto check = [&](const std::string& bytes) {
        GameSaver::FileCheck c = reader.CheckFileBytes(bytes);
        const engine::ValueMap& m = c.dictionary;
        bool ok = c.verdict == GameSaver::FileCheck::Verdict::Whole && m.count("k0");
        std::string stamp = ok ? m.at("k0").asString() : "";
        // The stamp names the writer and thereby the size: 120 members for A, 300 for B. Another
        // stamp gives 0 and fails the comparison.
        size_t members = stamp.compare(0, 2, "A-") == 0 ? 120 : stamp.compare(0, 2, "B-") == 0 ? 300 : 0;
        ok = ok && members + 2 == m.size(); // and the version and the check
        // Names beginning with m are the version and the check, which carry no stamp. The others
        // must all match k0.
        for (const auto& e : m)
            ok = ok && (e.first[0] == 'm' || e.second.asString() == stamp);
        if (ok) (members == 120 ? seenA : seenB)++;
        if (!ok && bad++ == 0) firstBad = c.why + " " + stamp;
    };
    int status = 0, exitedA = -1, exitedB = -1;
    // A steady clock is not moved by changes to the system time. A writer that hangs makes the
    // test fail after a minute and not run for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((exitedA < 0 || exitedB < 0) && std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns at once, so reading goes on while the writers work. A writer that has
        // been collected is not asked for again, and one ended by a signal gets 100, a code that
        // no writer uses.
        for (pid_t* p : {&a, &b}) {
            int& exited = p == &a ? exitedA : exitedB;
            if (exited < 0 && waitpid(*p, &status, WNOHANG) == *p)
                exited = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        }
        std::vector<unsigned char> raw;
        if (!engine::FileUtils::readWholeFile(reader.GetSavePath(), raw)) continue; // before the first save
        ++reads;
        check(std::string(raw.begin(), raw.end()));
    }
    for (pid_t p : {a, b}) // past the deadline: leave no writer behind
        if ((p == a ? exitedA : exitedB) < 0 && kill(p, SIGKILL) == 0) waitpid(p, &status, 0);
    ASSERT_EQ(exitedA, 0);
    // Exit code 0 means that every SaveGame and the final flush returned true.
    ASSERT_EQ(exitedB, 0);
    EXPECT_EQ(bad, 0) << firstBad;
    // A minimum of reads and good sights, so that the test cannot pass without having looked at
    // the file during the writing.
    EXPECT_GT(reads, 20);
    EXPECT_GT(seenA + seenB, 20);
    // The last state on disk: a whole save, a whole backup, nothing left over.
    check(ReadFile(reader.GetSavePath()));
    check(ReadFile(reader.GetBackupPath()));
    EXPECT_EQ(bad, 0) << firstBad;
    EXPECT_EQ(FilesStartingWith(mScratch, "save.dat.tmp"), std::vector<std::string>{});
    EXPECT_EQ(FilesStartingWith(mScratch, "save.dat.damaged"), std::vector<std::string>{});
    // And the game's own read of it is the same.
    GameSaver game(key);
    game.ReadGame();
    // 120 + 2 or 300 + 2 members, by the writer that came last. Its stamp must end in -149, the
    // last of 150 saves.
    EXPECT_EQ(game.GetString("k0", "").substr(0, 2) == "A-" ? 122u : 302u, game.GetDictionary().size());
    // Whichever writer was last, its last save is what stands.
    EXPECT_EQ(game.GetString("k0", "").substr(1), "-" + std::to_string(kSaves - 1));
}

INSTANTIATE_TEST_SUITE_P(Saver, TwoWriters, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives the two runs readable names in place of numbers.
                             return info.param ? "InTheBackground" : "EachInItsCall";
                         });

TEST_F(Saver, SingletonIsMadeOnceWithTheConfiguredKey)
{
    // A private first use: the process-wide store may already exist.
    GameSaver* const old = GameSaver::mInstance;
    struct Case {
        const char* settings;
        std::string key;
    } cases[] = {{"SaveKey=qwertyuiopa\n", "qwertyuiopa"}, {"", GameSaver::kDefaultSaveKey}};
    // Clearing the pointer makes getInstance build a new store in each pass. The setting has to be
    // loaded before that, because the key is fixed when the store is made.
    for (const Case& c : cases) {
        GameSaver::mInstance = nullptr;
        GameConfig::getInstance()->LoadFromText(c.settings);
        GameSaver* made = GameSaver::getInstance();
        ASSERT_NE(made, nullptr) << c.settings;
        EXPECT_EQ(GameSaver::mInstance, made);
        EXPECT_EQ(made->GetCipherKey(), c.key) << c.settings;
        // Made once and kept: a later setting changes nothing, and what one caller
        // stores the next one reads.
        GameConfig::getInstance()->LoadFromText("SaveKey=zzzzzzzzzzz\n");
        made->SetString("probe", "kept", true);
        EXPECT_EQ(GameSaver::getInstance()->GetString("probe", ""), "kept");
        EXPECT_EQ(GameSaver::getInstance()->GetCipherKey(), c.key);
        // mInstance keeps the old address for a moment. The next pass or the restoring line after
        // the loop replaces it before it is used again.
        delete made;
    }
    GameSaver::mInstance = old;
    // Takes the last key setting out again, so that it does not reach later tests in this process.
    GameConfig::getInstance()->LoadFromText("");
    EXPECT_EQ(GameSaver("").GetCipherKey(), GameSaver::kDefaultSaveKey);
    EXPECT_EQ(std::string(GameSaver::kDefaultSaveKey).size(), 11u);
}

} // namespace

namespace {

TEST(SaveFileTextForm, ReadableRoundTrip)
{
    engine::ValueMap m{{"gold", engine::Value("120")},
                       {"mSaveVersion", engine::Value(1)},
                       {"Enquip_Weapon_List", engine::Value("101_0_0_0_0")},
                       {"q", engine::Value("a\"b")}};
    std::string text = SaveFileText::ToReadable(m);
    // Members come out sorted by byte value, so the capital E stands before g and m, whatever
    // order the map was filled in. Text is quoted and escaped, while the number stays bare.
    EXPECT_EQ(text,
              "{\n  \"Enquip_Weapon_List\": \"101_0_0_0_0\",\n  \"gold\": \"120\",\n  \"mSaveVersion\": 1,\n"
              "  \"q\": \"a\\\"b\"\n}\n");
    engine::ValueMap back;
    ASSERT_TRUE(SaveFileText::FromReadable(text, back));
    EXPECT_EQ(back.at("q"), engine::Value("a\"b"));
    // The type survives in part: a number comes back as a number, but as a double, while "120"
    // stays text.
    EXPECT_EQ(back.at("mSaveVersion"), engine::Value(1.0));
    EXPECT_EQ(back.size(), 4u);

    // An empty object is refused as well as what is no object, so a wiped text cannot be taken for
    // a profile.
    for (const char* bad : {"", "{}", "[1]", "\"x\"", "garbage"})
        EXPECT_FALSE(SaveFileText::FromReadable(bad, back)) << bad;
    // One value without a JSON form voids the whole text; no partial object is returned.
    EXPECT_EQ(SaveFileText::ToReadable({{"b", engine::Value(static_cast<unsigned char>(1))}}), "");
}

} // namespace
