// The save inspector against the game's own save store, with the key the
// built tree configures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/GameConfig.h"
#include "data/GameSaver.h"
#include "support/Harness.h"
#include "support/RunCommand.h"

namespace {

// Runs the inspector and returns its exit status. `output` is replaced on each call, so a test has
// to look at it before the next run.
int Inspect(const std::string& args, std::string& output)
{
    const kftest::CommandResult r =
        kftest::RunCommand(std::string(KESTRAFIN_BINARY_DIR) + "/tools/kestrafin_save_inspect " + args);
    output = r.output;
    return r.status;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test starts from a save holding Gold 1234 and one weapon list, written by the game's own
// GameSaver. The tests then run the inspector on that file and read the outcome back through the
// inspector or a new GameSaver.
class SaveInspectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::getInstance()->Reload();
        // Taken from the same config the inspector is pointed at by Root(), so that both sides use
        // one key.
        key = GameConfig::getInstance()->Get("SaveKey", GameSaver::kDefaultSaveKey);
        GameSaver saver(key);
        saver.InitGame();
        saver.SetInt("Gold", 1234, true);
        saver.SetString("Enquip_Weapon_List", "101_0_0_0_0", true);
        ASSERT_TRUE(saver.SaveGame());
        save = saver.GetSavePath();
    }
    // The leading space lets it be appended straight to the other arguments.
    std::string Root() const { return std::string(" --root ") + KESTRAFIN_ROOT_DIR; }

    // Declared first, so it is built before SetUp touches the config and is destroyed after the
    // other members.
    kftest::Harness h;
    std::string key, save, out;
};

} // namespace

TEST_F(SaveInspectTest, ShowsWhatTheGameSaved)
{
    ASSERT_EQ(Inspect("decode " + save + Root(), out), 0) << out;
    EXPECT_NE(out.find("\"Gold\": \"1234\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Enquip_Weapon_List\": \"101_0_0_0_0\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"mSaveVersion\": 2"), std::string::npos) << out;
    // Only the start of the entry is matched, because the check depends on the contents of the
    // save.
    EXPECT_NE(out.find("\"mSaveCheck\": \""), std::string::npos) << out;
    // Decoded to a file, then encoded back: the game reads the same profile.
    const std::string json = h.WritableDir() + "dump.json";
    ASSERT_EQ(Inspect("decode " + save + " " + json + Root(), out), 0) << out;
    // Encodes over the save the game wrote; a new GameSaver then has to get its value from the
    // file, not from memory.
    ASSERT_EQ(Inspect("encode " + json + " " + save + Root(), out), 0) << out;
    GameSaver reread(key);
    reread.ReadGame();
    EXPECT_EQ(reread.GetInt("Gold", -1), 1234);
}

TEST_F(SaveInspectTest, AnEditedProfileIsReadByTheGame)
{
    const std::string edited = h.WritableDir() + "edited.json";
    // Edited from a decoded save: the check it shows no longer fits, encode writes a fresh one.
    std::ofstream(edited) << "{\"Gold\": \"99\", \"mSaveVersion\": 2, \"mSaveCheck\": \"0badc0de\", "
                             "\"Weapon_105_Lv\": \"3\"}";
    ASSERT_EQ(Inspect("encode " + edited + " " + save + Root(), out), 0) << out;
    GameSaver reread(key);
    reread.ReadGame();
    // The default of -1 is not a value the profile holds, so a missing entry cannot pass for a
    // good one.
    EXPECT_EQ(reread.GetInt("Gold", -1), 99);
    EXPECT_EQ(reread.GetInt("Weapon_105_Lv", -1), 3);
    // The stale check also serves as the default, so the test fails both when it was kept and when
    // no check was written.
    EXPECT_NE(reread.GetString("mSaveCheck", "0badc0de"), "0badc0de");
}

TEST_F(SaveInspectTest, RefusesWhatWouldLoseTheSave)
{
    const std::string before = Slurp(save);
    // Another key deciphers to garbage: reported, not shown as a profile.
    EXPECT_NE(Inspect("decode " + save + " --key abcdefghijk", out), 0);
    EXPECT_NE(out.find("does not hold a save"), std::string::npos) << out;
    // A text that is not a profile is never written over the save.
    const std::string bad = h.WritableDir() + "bad.json";
    // The three cases are valid JSON that is not an object, an object with no entries, and JSON
    // that breaks off.
    for (const char* text : {"[1, 2]", "{}", "{\"Gold\": "}) {
        std::ofstream(bad, std::ios::trunc) << text;
        EXPECT_NE(Inspect("encode " + bad + " " + save + Root(), out), 0) << text;
        // Compares the bytes, so even a rewrite that still decodes to the same profile would be
        // noticed.
        EXPECT_EQ(Slurp(save), before) << text;
    }
}

TEST_F(SaveInspectTest, ADamagedSaveIsCalledDamagedAndItsBackupDecodes)
{
    GameSaver saver(key);
    saver.ReadGame();
    saver.SetInt("Gold", 5678, true);
    ASSERT_TRUE(saver.SaveGame()); // the save of SetUp (Gold 1234) is now the backup
    const std::string full = Slurp(save);
    // Losing just the last byte must be enough for the save to count as cut short.
    std::ofstream(save, std::ios::binary | std::ios::trunc) << full.substr(0, full.size() - 1);

    EXPECT_EQ(Inspect("decode " + save + Root(), out), 1) << out;
    EXPECT_NE(out.find(save + " is damaged: it is cut short"), std::string::npos) << out;
    // Damage and a wrong key are separate reports; this message belongs to the wrong key.
    EXPECT_EQ(out.find("does not hold a save"), std::string::npos) << out;
    EXPECT_NE(out.find("Its backup " + save + ".bak holds a whole save: decode it with --backup"),
              std::string::npos)
        << out;

    ASSERT_EQ(Inspect("decode " + save + " --backup" + Root(), out), 0) << out;
    EXPECT_NE(out.find("\"Gold\": \"1234\""), std::string::npos) << out;

    // The game keeps the damaged file aside; the inspector finds the backup from it too.
    GameSaver game(key);
    // Reading a damaged save falls back to the backup, so Gold is 1234 again and not the 5678
    // saved last.
    game.ReadGame();
    EXPECT_EQ(game.GetInt("Gold", -1), 1234);
    std::string aside;
    for (const auto& e : std::filesystem::directory_iterator(h.WritableDir()))
        if (e.path().filename().string().rfind("save.dat.damaged-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Inspect("decode " + aside + Root(), out), 1) << out;
    EXPECT_NE(out.find("is damaged"), std::string::npos) << out;
    ASSERT_EQ(Inspect("decode " + aside + " --backup" + Root(), out), 0) << out;
    EXPECT_NE(out.find("\"Gold\": \"1234\""), std::string::npos) << out;

    // Other damage is named as damage too; with no backup, the inspector says so.
    std::filesystem::remove(save + ".bak");
    // Opening with trunc and writing nothing leaves a file of zero bytes, and creates it if it is
    // no longer there.
    std::ofstream(save, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(Inspect("decode " + save + Root(), out), 1) << out;
    EXPECT_NE(out.find("is damaged: the file is empty"), std::string::npos) << out;
    EXPECT_NE(out.find("There is no backup"), std::string::npos) << out;
}

TEST_F(SaveInspectTest, EncodeKeepsThePreviousSaveAsTheBackup)
{
    const std::string before = Slurp(save);
    const std::string edited = h.WritableDir() + "edited.json";
    // An older save version and no check at all: encode has to accept both.
    std::ofstream(edited) << "{\"Gold\": \"7\", \"mSaveVersion\": 1}";
    ASSERT_EQ(Inspect("encode " + edited + " " + save + Root(), out), 0) << out;
    EXPECT_EQ(Slurp(save + ".bak"), before);
    ASSERT_EQ(Inspect("decode " + save + Root(), out), 0) << out;
    EXPECT_NE(out.find("\"Gold\": \"7\""), std::string::npos) << out;
    // Nothing with .tmp in its name may be left in the save folder after a successful encode.
    for (const auto& e : std::filesystem::directory_iterator(h.WritableDir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}
