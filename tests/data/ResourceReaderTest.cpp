/*
 * Checks how resource bytes reach their callers: the switch file selects plain or enciphered mode,
 * a repeating XOR key deciphers certain kinds of file, and size limits refuse a file before it is
 * read. Most tests write files under a private root, call SetFileUtils to apply the switch, and
 * only then fetch the reader from engine::FileUtils::getInstance(). The key, the mode flag and the
 * configuration are shared by the whole process, so the fixture resets them after each test.
 * Package paths and configuration parsing are tested without that fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "DataTestUtil.h"
#include "data/GameConfig.h"
#include "data/OOFormArray.h"
#include "data/YmFileUtils.h"
#include "data/YmFileUtilsAndroid.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

using datatest::ReadFile;
using datatest::WriteFile;

// The parameter is a copy that EncryptData changes in place, so the caller's text stays as it was.
// XOR is its own inverse, so the same function also deciphers.
std::string Enciphered(std::string bytes)
{
    YmFileUtils::EncryptData(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<long>(bytes.size()));
    return bytes;
}

TEST(YmFileUtilsCipher, RoundTripAndKeyReuseAtNinety)
{
    const std::string& key = YmFileUtils::GetKey();
    ASSERT_EQ(key.size(), 90u);
    for (char c : key)
        EXPECT_TRUE(c >= 32 && c <= 126);

    // With a 90-byte key, 200 bytes cover two full turns and the start of a third.
    std::string original(200, '\0');
    // The step of 7 gives 200 distinct byte values, many of them above 0x7F, so sign handling is
    // exercised as well.
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>(i * 7 + 3);
    std::string once = Enciphered(original);
    EXPECT_NE(once, original);
    EXPECT_EQ(Enciphered(once), original);
    EXPECT_EQ(static_cast<unsigned char>(once[0]), static_cast<unsigned char>(original[0] ^ key[0]));
    // Byte i is combined with key[i % 90], so byte 90 starts over at key[0] and byte 91 takes
    // key[1].
    EXPECT_EQ(static_cast<unsigned char>(once[90]), static_cast<unsigned char>(original[90] ^ key[0]));
    EXPECT_EQ(static_cast<unsigned char>(once[91]), static_cast<unsigned char>(original[91] ^ key[1]));
    YmFileUtils::EncryptData(nullptr, 5); // nothing to do, no crash
}

TEST(YmFileUtilsCipher, EncipheredKindsBySubstring)
{
    // The extension may stand anywhere in the name and in either case: "Map.json.bak" matches
    // through its ".json", and "Weapon.TxT" matches too. Sounds and the .fnt file are not
    // enciphered, so a reader must leave their bytes alone.
    struct Case {
        const char* name;
        bool enciphered;
    } cases[] = {{"Jsons/MapUI.json", true},
                 {"Audio/Sound/Sound_anniu.ogg", false},
                 {"Images/Title.PNG", true},
                 {"Tables/Battle/Weapon.TxT", true},
                 {"Animation/Boom/skeleton.xml", true},
                 {"Fx/xx.plist", true},
                 {"Background/1/bg.jpg", true},
                 {"Jsons/Map.json.bak", true},
                 {"Font/KillFont/KillFont.fnt", false},
                 {"Audio/Music/Music_beijing.mp3", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(YmFileUtils::canEncrypt(c.name), c.enciphered) << c.name;
}

class ResourceReader : public datatest::DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A private resource root: res/resconfig.txt decides the mode.
        mRoot = mScratch + "root/";
        // The root must be set before a test calls SetFileUtils, because the switch file is looked
        // up beneath it.
        engine::FileUtils::getInstance()->setResourceRoot(mRoot);
        // The configuration is a singleton, so settings loaded by an earlier test are dropped
        // here.
        GameConfig::getInstance()->LoadFromText("");
        mSavedKey = YmFileUtils::GetKey();
    }
    void TearDown() override
    {
        // A test may have installed its own key, and the cipher tests expect the 90-byte one.
        YmFileUtils::SetKey(mSavedKey);
        YmFileUtils::mHasEncrypt = false;
        GameConfig::getInstance()->LoadFromText("");
        DataTest::TearDown();
    }
    std::string mRoot;
    std::string mSavedKey;
};

TEST_F(ResourceReader, PlainSwitchReturnsFilesAsStored)
{
    WriteFile(mRoot + "res/resconfig.txt", "8 plain");
    WriteFile(mRoot + "Jsons/MapUI.json", "{\"a\":1}");
    YmFileUtils::SetFileUtils();
    EXPECT_FALSE(YmFileUtils::mHasEncrypt);
    auto* files = engine::FileUtils::getInstance();
    // SetFileUtils also installs the reader, so the shared instance has to be the Android class
    // from here on.
    EXPECT_NE(dynamic_cast<YmFileUtilsAndroid*>(files), nullptr);
    engine::Data d = files->getDataFromFile("Jsons/MapUI.json");
    EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), "{\"a\":1}");
}

TEST_F(ResourceReader, SwitchValuesThatMeanEnciphered)
{
    // Only an 8 as the very first byte means plain; a missing file, a leading space or a byte
    // order mark all mean enciphered. The mark and the 8 are separate literals because "\xBF8"
    // would be read as one hex escape.
    struct Case {
        bool write;
        const char* content;
    } cases[] = {{false, ""},
                 {true, ""},
                 {true, "9"},
                 {true, " 8"},
                 {true, "\xEF\xBB\xBF"
                        "8"}};
    for (const auto& c : cases) {
        // Without this, a case that writes nothing would find the file of an earlier case.
        std::remove((mRoot + "res/resconfig.txt").c_str());
        if (c.write) WriteFile(mRoot + "res/resconfig.txt", c.content);
        // The flag is static, so it is cleared to prove that this call sets it.
        YmFileUtils::mHasEncrypt = false;
        YmFileUtils::SetFileUtils();
        EXPECT_TRUE(YmFileUtils::mHasEncrypt) << "'" << c.content << "' written=" << c.write;
    }
}

TEST_F(ResourceReader, EncipheredResourcesAreDecipheredOnByteReadsOnly)
{
    // The padding makes the text longer than the 90-byte key, so deciphering has to wrap around.
    std::string json = std::string("{\"layout\":\"map\",\"padding\":\"") + std::string(150, 'p') + "\"}";
    std::string sound = "OggS raw sound bytes";
    WriteFile(mRoot + "res/resconfig.txt", "0");
    WriteFile(mRoot + "Jsons/MapUI.json", Enciphered(json));
    WriteFile(mRoot + "Jsons/Caps.JSON", Enciphered(json));
    // Sounds are stored raw even in enciphered mode, and applying the key to this one would garble
    // it.
    WriteFile(mRoot + "Audio/Sound/Sound_anniu.ogg", sound);
    WriteFile(mRoot + "Tables/T.txt", Enciphered("mID\tmHP\r\n7\t70\r\n"));
    WriteFile(mRoot + "Jsons/Empty.json", "");
    YmFileUtils::SetFileUtils();
    ASSERT_TRUE(YmFileUtils::mHasEncrypt);
    auto* files = engine::FileUtils::getInstance();

    auto asText = [](const engine::Data& d) { return std::string(d.bytes().begin(), d.bytes().end()); };
    EXPECT_EQ(asText(files->getDataFromFile("Jsons/MapUI.json")), json);
    EXPECT_EQ(asText(files->getDataFromFile("Jsons/Caps.JSON")), json);
    EXPECT_EQ(asText(files->getDataFromFile("Audio/Sound/Sound_anniu.ogg")), sound);
    // An empty file and a missing one look the same to the caller: both give null data.
    EXPECT_TRUE(files->getDataFromFile("Jsons/Empty.json").isNull());
    EXPECT_TRUE(files->getDataFromFile("Jsons/Missing.json").isNull());

    size_t size = 0;
    unsigned char* raw = files->getFileData("Jsons/MapUI.json", "rb", &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), size), json);
    // The buffer belongs to the caller and is released with free, not delete.
    std::free(raw);
    // A null mode or an empty name is refused with a null result even though enciphered mode is
    // on.
    EXPECT_EQ(files->getFileData("Jsons/MapUI.json", nullptr, &size), nullptr);
    EXPECT_EQ(files->getFileData("", "rb", &size), nullptr);

    // String reads stay as stored.
    EXPECT_EQ(files->getStringFromFile("Jsons/MapUI.json"), ReadFile(mRoot + "Jsons/MapUI.json"));

    // Tables read through the reader come out deciphered.
    std::unique_ptr<OOFormArray> t(OOFormArray::GetFromPath("Tables/T.txt"));
    // GetFromPath does no deciphering step of its own in this test; it relies on the installed
    // reader, so SetFileUtils has to come first.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetInt("mHP", "7"), 70);
}

TEST_F(ResourceReader, ConfiguredKeyIsUsedAndEmptyKeyRefused)
{
    WriteFile(mRoot + "res/resconfig.txt", "x");
    WriteFile(mRoot + "res/GameConfig.ini", "ResourceKey=abc\n");
    // The ini file must be loaded before SetFileUtils for the configured key to be in force when
    // the first resource is read.
    GameConfig::getInstance()->Reload();
    YmFileUtils::SetFileUtils();
    EXPECT_EQ(YmFileUtils::GetKey(), "abc");
    std::string plain = "mID\r\n5";
    std::string enc = plain;
    // The cipher is written out by hand here, so the test does not lean on EncryptData. With a
    // three-byte key, byte 3 takes 'a' again.
    for (size_t i = 0; i < enc.size(); ++i)
        enc[i] = static_cast<char>(enc[i] ^ "abc"[i % 3]);
    WriteFile(mRoot + "Tables/K.txt", enc);
    std::unique_ptr<OOFormArray> t(OOFormArray::GetFromPath("Tables/K.txt"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRow("5"), 1);

    YmFileUtils::SetKey("");
    // A refused key leaves the previous one in force, so files already enciphered with it stay
    // readable.
    EXPECT_EQ(YmFileUtils::GetKey(), "abc");
}

// Package files come back from resolution as relative paths.
class PackageReader : public YmFileUtilsAndroid {
public:
    // Returned for every name asked for, so a test decides where resolution ends up.
    std::string resolved;
    // Records the path that reached the package, which shows whether the prefix was removed on the
    // way.
    std::string opened;
    std::string content;

protected:
    std::string resolvePath(const std::string&) const override { return resolved; }
    bool readPackageFile(const std::string& relativePath, std::vector<unsigned char>& out) override
    {
        opened = relativePath;
        out.assign(content.begin(), content.end());
        // Empty content plays the part of an asset that cannot be opened.
        return !content.empty();
    }
};

// A table of hundreds of megabytes used to be read whole (and then some)
// before anything looked at it; now its size refuses it first.
TEST_F(ResourceReader, ADamagedSwitchIsNamedOnceAndEachFileReadTheWayItReads)
{
    const std::string table = "mID\tmHP\r\n7\t70\r\n";
    std::vector<unsigned char> png;
    // The switch and the real state of the files vary separately. In the first two cases they
    // disagree, and the tables must still come back readable, with one message about it.
    struct Case {
        const char* switchText;
        bool plainFiles; ///< the tree's files are in the clear (else enciphered)
        const char* said;
    } cases[] = {
        {"\x00damaged", true, "says the resources are enciphered, but Tables/T.txt is plain"},
        {"", true, "says the resources are enciphered, but Tables/T.txt is plain"},
        {"8 plain", true, nullptr},
        {"1 enciphered", false, nullptr},
    };
    for (const Case& c : cases) {
        WriteFile(mRoot + "res/resconfig.txt", c.switchText);
        WriteFile(mRoot + "Tables/T.txt", c.plainFiles ? table : Enciphered(table));
        WriteFile(mRoot + "Tables/U.txt", c.plainFiles ? table : Enciphered(table));
        // A file that is garbage either way is left to its reader (control bytes read plain once flipped).
        WriteFile(mRoot + "Tables/Garbage.txt", std::string("\x01\x02\x03\x04\x05\x06", 6));
        // A fresh capture for each case keeps the counts apart. It starts before SetFileUtils so
        // that messages from reading the switch are counted too.
        kftest::LogCapture log;
        YmFileUtils::SetFileUtils();
        auto* files = engine::FileUtils::getInstance();
        // Both tables must come back readable, but only the first one read is named in the
        // message.
        for (const char* name : {"Tables/T.txt", "Tables/U.txt"}) {
            engine::Data d = files->getDataFromFile(name);
            EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), table) << c.switchText << " " << name;
        }
        engine::Data garbage = files->getDataFromFile("Tables/Garbage.txt");
        std::string expected = std::string("\x01\x02\x03\x04\x05\x06", 6);
        // These bytes are not recognised as plain text, so in enciphered mode the key is applied
        // to them as to any other .txt file.
        if (YmFileUtils::mHasEncrypt) expected = Enciphered(expected);
        EXPECT_EQ(std::string(garbage.bytes().begin(), garbage.bytes().end()), expected) << c.switchText;
        // Counts every line that mentions the switch file, so a second message in other words
        // would fail the test too.
        const size_t lines = log.Matching({"res/resconfig.txt"}).size();
        if (c.said) {
            EXPECT_EQ(log.Matching({"res/resconfig.txt", c.said}).size(), 1u) << log.Text();
            EXPECT_EQ(lines, 1u) << "said once, not for every file";
        } else {
            EXPECT_EQ(lines, 0u) << log.Text();
        }
    }
}

TEST_F(ResourceReader, ResourceFilesAboveTheLimitAreRefusedUnread)
{
    WriteFile(mRoot + "res/resconfig.txt", "8 plain");
    YmFileUtils::SetFileUtils();
    const std::string huge = mRoot + "Audio/Huge.ogg";
    WriteFile(huge, "");
    // Sparse: the file system stores no bytes for it, so the test stays cheap.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(engine::FileUtils::kMaxFileBytes) + 1), 0);

    std::vector<std::string> logged;
    // The sink holds a reference to the local vector, so it must be removed before the test ends.
    engine::log::setSink([&](engine::log::Level level, const char* tag, const std::string& message) {
        if (level == engine::log::Level::Error) logged.push_back(std::string(tag) + ": " + message);
    });
    auto* files = engine::FileUtils::getInstance();
    EXPECT_TRUE(files->getDataFromFile("Audio/Huge.ogg").isNull());
    // Starting from 99 shows that a refused read really writes 0 to the size.
    size_t size = 99;
    EXPECT_EQ(files->getFileData("Audio/Huge.ogg", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files->getStringFromFile("Audio/Huge.ogg"), "");
    engine::log::setSink({});
    // Each of the three read calls reports its own refusal.
    ASSERT_EQ(logged.size(), 3u);
    for (const std::string& line : logged) {
        // The limit is 64 * 1024 * 1024 = 67108864 bytes and the file is one byte larger. rfind
        // with position 0 tests for a prefix, so more text may follow.
        EXPECT_EQ(line.rfind("file: " + huge + " is 67108865 bytes, above the 67108864-byte limit", 0), 0u)
            << line;
    }
}

TEST_F(ResourceReader, EachKindOfResourceHasItsOwnLimit)
{
    WriteFile(mRoot + "res/resconfig.txt", "8 plain");
    YmFileUtils::SetFileUtils();
    // The limit follows from the path as well as the extension. A .txt under Tables/Levels gets 64
    // KiB instead of the 512 KiB of other tables, and "Huge.png.plist" counts as a description
    // despite the ".png" in its name.
    struct Case {
        const char* name;
        off_t limit;
        const char* said;
    } cases[] = {
        {"Tables/Battle/Huge.txt", 512 << 10, "above the 512 KiB limit of a table"},
        {"Assets/Tables/Levels/Level_9.txt", 64 << 10, "above the 64 KiB limit of a level script"},
        {"Tables/Levels/Wave_Huge.txt", 64 << 10, "above the 64 KiB limit of a level script"},
        {"Jsons/Huge.json", 4 << 20, "above the 4 MiB limit of a scene file"},
        {"UI/Huge.png", 10 << 20, "above the 10 MiB limit of an image"},
        {"UI/Huge.png.plist", 640 << 10, "above the 640 KiB limit of a description"},
        {"Animation/Huge/skeleton.xml", 640 << 10, "above the 640 KiB limit of a description"},
    };
    auto* files = engine::FileUtils::getInstance();
    for (const Case& c : cases) {
        const std::string path = mRoot + c.name;
        // These names lie in nested folders, which have to exist before the file can be created.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, "");
        ASSERT_EQ(truncate(path.c_str(), c.limit), 0);
        // The limit itself is allowed: a level script of 65536 bytes is read, and one of 65537 is
        // refused.
        EXPECT_FALSE(files->getDataFromFile(c.name).isNull()) << c.name << " at its limit must read";

        ASSERT_EQ(truncate(path.c_str(), c.limit + 1), 0);
        std::vector<std::string> logged;
        // Installed only after the read at the limit, so the list holds nothing but messages from
        // the refused reads.
        engine::log::setSink([&](engine::log::Level level, const char*, const std::string& message) {
            if (level == engine::log::Level::Error) logged.push_back(message);
        });
        EXPECT_TRUE(files->getDataFromFile(c.name).isNull()) << c.name;
        size_t size = 99;
        EXPECT_EQ(files->getFileData(c.name, "rb", &size), nullptr) << c.name;
        engine::log::setSink({});
        // Both read calls refuse the file but share one message, unlike the general 64 MiB limit,
        // which reports on each call.
        ASSERT_EQ(logged.size(), 1u) << c.name << ": the refusal is said once";
        // The message gives the name as the caller asked for it, whereas the general limit gives
        // the full path.
        EXPECT_EQ(logged[0], std::string(c.name) + " is " + std::to_string(c.limit + 1) + " bytes, " +
                                 c.said + "; not read");
    }

    // A table of ordinary size beside them still reads.
    WriteFile(mRoot + "Tables/Small.txt", "Id\tName\r\n1\tOne\r\n");
    std::unique_ptr<OOFormArray> small(OOFormArray::GetFromPath("Tables/Small.txt"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetString(1, 1), "One");
}

TEST(YmFileUtilsAndroidPackage, AssetsPrefixIsDroppedForPackageFiles)
{
    EXPECT_EQ(YmFileUtilsAndroid::PackagePath("assets/Jsons/MapUI.json"), "Jsons/MapUI.json");
    // Only a leading "assets/" is removed; the same folder further inside a path is part of the
    // name.
    EXPECT_EQ(YmFileUtilsAndroid::PackagePath("res/assets/x.png"), "res/assets/x.png");

    PackageReader reader;
    reader.resolved = "assets/res/Jsons/MapUI.json";
    reader.content = "{}";
    engine::Data d = reader.getDataFromFile("Jsons/MapUI.json");
    // The name asked for was "Jsons/MapUI.json", so the "res/" shows that the resolved path is
    // what gets opened.
    EXPECT_EQ(reader.opened, "res/Jsons/MapUI.json");
    EXPECT_EQ(d.getSize(), 2u);

    reader.content.clear(); // the asset cannot be opened
    EXPECT_TRUE(reader.getDataFromFile("Jsons/MapUI.json").isNull());
    size_t size = 9;
    EXPECT_EQ(reader.getFileData("Jsons/MapUI.json", "rb", &size), nullptr);
    // A failed package read clears the size just as a refused file does, so callers never see a
    // stale length.
    EXPECT_EQ(size, 0u);
}

TEST(GameConfigParse, KeysValuesCommentsAndDefaults)
{
    auto* config = GameConfig::getInstance();
    config->LoadFromText(datatest::ReadFile(datatest::FixtureDir() + "GameConfig.ini"));
    EXPECT_EQ(config->Get("SaveKey", "dflt"), "abcdefghijk");
    // Only the first '=' separates key from value, so later '=' signs, '#' and spaces on either
    // side belong to the value.
    EXPECT_EQ(config->Get("ResourceKey", "dflt"), " k=#v "); // the value is taken verbatim after '='
    EXPECT_EQ(config->Get("BridgeCanPostData", "true"), "false");
    EXPECT_EQ(config->Get("AnalyticsHost", "host.example"), "host.example");
    // A line without '=' stores nothing, and neither does a comment line, so both lookups fall
    // back to the default.
    EXPECT_EQ(config->Get("noequals", "d"), "d");
    EXPECT_EQ(config->Get("# settings used by the config test", "d"), "d");
    config->LoadFromText("\xEF\xBB\xBFSaveKey=marked\r\n");
    // The mark is stripped from the first key and the CR from the value; otherwise the lookup
    // would miss or return "marked\r".
    EXPECT_EQ(config->Get("SaveKey", "dflt"), "marked");
    // Loading replaces everything held before, which also keeps these settings from leaking into
    // later tests.
    config->LoadFromText("");
    EXPECT_EQ(config->Get("SaveKey", "dflt"), "dflt");
}

} // namespace
