#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "DataTestUtil.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileText.h"

namespace {

using datatest::ReadFile;
using datatest::WriteFile;

class Saver : public datatest::DataTest {
protected:
    std::string Decipher(const std::string& bytes, const std::string& key)
    {
        std::string out = bytes;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
        return out;
    }
};

TEST_F(Saver, NewPlayerFileHoldsTheFiveMembers)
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
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m.at("Weapon_101_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Ship_301_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Item_201_Lv"), engine::Value("1"));
    EXPECT_EQ(m.at("Enquip_Weapon_List"), engine::Value("101_0_0_0_0"));
    EXPECT_EQ(m.at("mSaveVersion"), engine::Value(1.0));
    EXPECT_NE(text.find("\"mSaveVersion\":1"), std::string::npos);
}

TEST_F(Saver, CipherStartsAtByteZeroAndRepeatsEveryElevenBytes)
{
    GameSaver saver("abcdefghijk");
    saver.SetString("k", "0123456789012345", true);
    ASSERT_TRUE(saver.SaveGame());
    std::string bytes = ReadFile(saver.GetSavePath());
    std::string plain = MiniJson::jsonEncode(saver.GetDictionary());
    ASSERT_EQ(bytes.size(), plain.size());
    EXPECT_EQ(bytes[0], static_cast<char>(plain[0] ^ 'a'));
    EXPECT_EQ(bytes[10], static_cast<char>(plain[10] ^ 'k'));
    EXPECT_EQ(bytes[11], static_cast<char>(plain[11] ^ 'a')); // the 12th byte
    EXPECT_EQ(bytes[12], static_cast<char>(plain[12] ^ 'b'));

    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetString("k", ""), "0123456789012345");
}

TEST_F(Saver, UnreadableFilesFallBackToInitGame)
{
    GameSaver writer("abcdefghijk");
    writer.SetInt("gold", 100, true);
    ASSERT_TRUE(writer.SaveGame());

    GameSaver other("zyxwvutsrqp"); // another key: the text is damaged
    other.SetString("kept", "yes", true);
    other.ReadGame();
    EXPECT_EQ(other.GetInt("gold", -1), -1);
    EXPECT_EQ(other.GetString("kept", ""), "yes");
    EXPECT_EQ(other.GetInt("mSaveVersion", 0), 1);

    struct Case {
        const char* name;
        std::string plain;
    } cases[] = {{"empty file", ""},
                 {"empty object", "{}"},
                 {"array", "[1,2]"},
                 {"damaged", "{\"gold\":\"5\""},
                 {"number", "42"}};
    for (const auto& c : cases) {
        WriteFile(writer.GetSavePath(), writer.EncodeFileBytes(c.plain));
        GameSaver s("abcdefghijk");
        s.ReadGame();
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
    s.SetInt("gold", 5, false);
    EXPECT_EQ(s.GetString("gold", ""), "100");
    s.SetInt("gold", 5, true);
    EXPECT_EQ(s.GetString("gold", ""), "5");
    s.SetFloat("f", 1.5f, true);
    EXPECT_EQ(s.GetString("f", ""), "1.500000");
    s.SetBool("b", true, true);
    EXPECT_EQ(s.GetString("b", ""), "true");

    struct BoolCase {
        engine::Value stored;
        bool expected;
    } bools[] = {{engine::Value("false"), false}, {engine::Value("0"), false}, {engine::Value("true"), true},
                 {engine::Value("no"), true},     {engine::Value(""), true},   {engine::Value(0.0), false},
                 {engine::Value(2.0), true},      {engine::Value(), true}};
    for (const auto& c : bools) {
        s.GetDictionary()["x"] = c.stored;
        EXPECT_EQ(s.GetBool("x", !c.expected), c.expected) << c.stored.asString();
    }
    EXPECT_TRUE(s.GetBool("absent", true));
    EXPECT_FALSE(s.GetBool("absent", false));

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
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = s.SaveGame();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(s.GetSavePath()), before);
    EXPECT_FALSE(std::filesystem::exists(s.GetSavePath() + ".tmp"));
    GameSaver reader("abcdefghijk");
    reader.ReadGame();
    EXPECT_EQ(reader.GetInt("gold", 0), 100);

    // An unwritable folder: failure is reported and memory is untouched.
    engine::FileUtils::getInstance()->setWritablePath(mScratch + "missing/dir/");
    std::filesystem::remove_all(mScratch + "missing");
    EXPECT_FALSE(s.SaveGame());
    EXPECT_EQ(s.GetInt("gold", 0), 100);

    // A value with no JSON form refuses the save rather than writing half a file.
    engine::FileUtils::getInstance()->setWritablePath(mScratch);
    s.GetDictionary()["bad"] = engine::Value(static_cast<unsigned char>(1));
    EXPECT_FALSE(s.SaveGame());
    EXPECT_EQ(ReadFile(s.GetSavePath()), before);
}

TEST_F(Saver, SingletonUsesConfiguredDefaultKey)
{
    EXPECT_EQ(GameSaver::getInstance(), GameSaver::getInstance());
    EXPECT_EQ(GameSaver::getInstance()->GetCipherKey().size(), 11u);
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
    EXPECT_EQ(text,
              "{\n  \"Enquip_Weapon_List\": \"101_0_0_0_0\",\n  \"gold\": \"120\",\n  \"mSaveVersion\": 1,\n"
              "  \"q\": \"a\\\"b\"\n}\n");
    engine::ValueMap back;
    ASSERT_TRUE(SaveFileText::FromReadable(text, back));
    EXPECT_EQ(back.at("q"), engine::Value("a\"b"));
    EXPECT_EQ(back.at("mSaveVersion"), engine::Value(1.0));
    EXPECT_EQ(back.size(), 4u);

    for (const char* bad : {"", "{}", "[1]", "\"x\"", "garbage"})
        EXPECT_FALSE(SaveFileText::FromReadable(bad, back)) << bad;
    EXPECT_EQ(SaveFileText::ToReadable({{"b", engine::Value(static_cast<unsigned char>(1))}}), "");
}

} // namespace
