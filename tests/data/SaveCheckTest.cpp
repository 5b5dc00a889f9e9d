// The save's integrity check: a save changed after it was written, by a single
// flipped bit anywhere, loads either exactly as written or not at all (moved
// aside, the backup loaded, a line); saves from before the check still load.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "DataTestUtil.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/MiniJson.h"
#include "data/SaveFileCheck.h"
#include "support/LogCapture.h"

namespace {

using datatest::ReadFile;
using datatest::WriteFile;
namespace fs = std::filesystem;

const char* const kKey = "abcdefghijk";

class SaveCheck : public datatest::DataTest {
protected:
    /// A profile played for a while, saved twice: the backup holds the first save, the save the second.
    void SaveTwoProfiles()
    {
        GameSaver saver(kKey);
        GameDataCenter profile(&saver);
        profile.ReadData();
        profile.addGold(12345);
        profile.addGem(678);
        for (int weapon : {102, 103, 104})
            profile.addWeaponLevel(weapon, 7);
        profile.addItemCount(202, 9);
        profile.addPetLevel(401, 3);
        profile.setLastLogin("2027-1-3");
        profile.setContinueLoginDays(4);
        profile.addPassTutorial(1);
        profile.setGetFreePkg(27);
        profile.addUnlockLevel();
        ASSERT_TRUE(profile.SaveData());
        profile.addGold(1);
        profile.addWeaponLevel(101, 6);
        ASSERT_TRUE(profile.SaveData());
        mSave = ReadFile(saver.GetSavePath());
        mBackup = ReadFile(saver.GetBackupPath());
        mSaved = Load(mSave);
        mBackedUp = Load(mBackup);
        ASSERT_NE(mSaved, mBackedUp);
        ASSERT_EQ(mSaved.count(SaveFileCheck::kKey), 1u);
    }

    /// The dictionary the game reads from bytes that are whole.
    engine::ValueMap Load(const std::string& bytes)
    {
        GameSaver s(kKey);
        GameSaver::FileCheck check = s.CheckFileBytes(bytes);
        EXPECT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Whole) << check.why;
        return check.dictionary;
    }

    /// Puts bytes in place of the save (the backup as it was, nothing set aside) and reads it as the game
    /// does.
    engine::ValueMap ReadAsTheGame(const std::string& bytes, std::vector<kftest::LogCapture::Line>& errors)
    {
        for (const auto& e : fs::directory_iterator(mScratch))
            fs::remove(e.path());
        GameSaver saver(kKey);
        WriteFile(saver.GetSavePath(), bytes);
        WriteFile(saver.GetBackupPath(), mBackup);
        kftest::LogCapture log;
        saver.ReadGame();
        for (const auto& line : log.Lines())
            if (line.level == engine::log::Level::Error) errors.push_back(line);
        return saver.GetDictionary();
    }

    size_t DamagedFiles() const
    {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(mScratch))
            n += e.path().filename().string().rfind("save.dat.damaged-", 0) == 0;
        return n;
    }

    std::string mSave, mBackup;
    engine::ValueMap mSaved, mBackedUp;
};

TEST_F(SaveCheck, EverySingleBitFlipLoadsTheSavedProfileOrTheBackupWithALine)
{
    SaveTwoProfiles();
    std::mt19937 random(23);
    std::uniform_int_distribution<size_t> byte(0, mSave.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    int exact = 0, refused = 0, byCheck = 0;
    for (int flip = 0; flip < 200; ++flip) {
        std::string bytes = mSave;
        const size_t at = byte(random);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit(random)));
        std::vector<kftest::LogCapture::Line> errors;
        engine::ValueMap loaded = ReadAsTheGame(bytes, errors);
        if (loaded == mSaved) {
            EXPECT_EQ(errors.size(), 0u) << "byte " << at;
            ++exact;
            continue;
        }
        ++refused;
        EXPECT_EQ(loaded, mBackedUp) << "byte " << at << ": neither the save nor its backup";
        ASSERT_EQ(errors.size(), 1u) << "byte " << at;
        EXPECT_NE(errors[0].message.find("loaded the backup"), std::string::npos) << errors[0].message;
        byCheck += errors[0].message.find("integrity check") != std::string::npos;
        EXPECT_EQ(DamagedFiles(), 1u) << "byte " << at;
        // The backup is the save again; the damage never becomes a backup.
        GameSaver saver(kKey);
        EXPECT_EQ(ReadFile(saver.GetSavePath()), mBackup) << "byte " << at;
    }
    std::printf("200 single-bit flips: %d loaded the saved profile, %d refused and the backup loaded (%d of "
                "them read as whole text and failed only the check)\n",
                exact, refused, byCheck);
    EXPECT_EQ(exact + refused, 200);
    EXPECT_GT(refused, 150); // nearly every byte of a save carries meaning
    EXPECT_GT(byCheck, 0);   // and many flips leave a text that parses
}

// The flips the check exists for: each reads as a whole save, and each would change the profile.
TEST_F(SaveCheck, FlipsThatStillParseAreRefused)
{
    SaveTwoProfiles();
    GameSaver saver(kKey);
    const std::string plain = saver.DecodeFileBytes(mSave);
    struct Case {
        const char* name;
        std::string find; ///< text of the save
        size_t offset;    ///< the byte of it that is flipped
        int mask;
    } cases[] = {
        {"a level digit", "\"Weapon_101_Lv\":\"7", 17, 0x06},       // 7 -> 1
        {"the gem key renamed", "\"gem\"", 1, 0x10},                // "wem": the gems vanish
        {"a level becomes ';'", "\"Weapon_102_Lv\":\"7", 17, 0x0c}, // 7 -> ;
        {"the slot list", "\"Enquip_Weapon_List\":\"101_", 22, 0x01},
        {"the check's own key renamed", "\"mSaveCheck\"", 1, 0x01},
        {"a check digit", "\"mSaveCheck\":\"", 14, 0x01},
        {"the version", "\"mSaveVersion\":2", 15, 0x03}, // 2 -> 1: as if from before the check
    };
    for (const Case& c : cases) {
        const size_t found = plain.find(c.find);
        ASSERT_NE(found, std::string::npos) << c.name << " in " << plain;
        const size_t at = found + c.offset;
        std::string bytes = mSave;
        bytes[at] = static_cast<char>(bytes[at] ^ c.mask);
        GameSaver::FileCheck check = saver.CheckFileBytes(bytes);
        EXPECT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Damaged) << c.name;
        EXPECT_NE(check.why.find("integrity check"), std::string::npos) << c.name << ": " << check.why;
        std::vector<kftest::LogCapture::Line> errors;
        EXPECT_EQ(ReadAsTheGame(bytes, errors), mBackedUp) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].message.find("integrity check"), std::string::npos) << errors[0].message;
    }
}

TEST_F(SaveCheck, SavesFromBeforeTheCheckLoadAndAreSealedByTheNextSave)
{
    GameSaver saver(kKey);
    const std::string old = "{\"gold\":\"77\",\"mSaveVersion\":1,\"Weapon_102_Lv\":\"3\"}";
    WriteFile(saver.GetSavePath(), saver.EncodeFileBytes(old));
    saver.ReadGame();
    EXPECT_EQ(saver.GetInt("gold", -1), 77);
    ASSERT_TRUE(saver.SaveGame());
    GameSaver again(kKey);
    GameSaver::FileCheck check = again.CheckFileBytes(ReadFile(saver.GetSavePath()));
    ASSERT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Whole) << check.why;
    EXPECT_EQ(SaveFileCheck::Verify(check.dictionary), SaveFileCheck::Result::Matches);
    // The old file became the backup, and is still a save the game takes.
    EXPECT_EQ(again.CheckFileBytes(ReadFile(saver.GetBackupPath())).verdict,
              GameSaver::FileCheck::Verdict::Whole);

    // A save of the checked version without its check was not written by the game.
    const std::string unsealed = "{\"gold\":\"77\",\"mSaveVersion\":2}";
    check = again.CheckFileBytes(again.EncodeFileBytes(unsealed));
    EXPECT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Damaged);
    EXPECT_NE(check.why.find("missing"), std::string::npos) << check.why;
}

TEST_F(SaveCheck, TheCheckIgnoresMemberOrderAndHowNumbersDecode)
{
    engine::ValueMap written{
        {"gold", engine::Value("5")},
        {"list", engine::Value(engine::ValueVector{engine::Value(1), engine::Value(0.5)})},
        {"nested", engine::Value(engine::ValueMap{{"b", engine::Value(2)}, {"a", engine::Value(true)}})}};
    ASSERT_TRUE(SaveFileCheck::Seal(written));
    // Read back, numbers are doubles and the members come in the map's own order.
    engine::ValueMap read = MiniJson::jsonDecode(MiniJson::jsonEncode(written)).asValueMap();
    EXPECT_EQ(SaveFileCheck::Verify(read), SaveFileCheck::Result::Matches);
    // Saves already written depend on this exact form.
    EXPECT_EQ(SaveFileCheck::CanonicalText(read),
              "{\"gold\":\"5\",\"list\":[1,0.500000],\"mSaveVersion\":2,\"nested\":{\"a\":true,\"b\":2}}");
    EXPECT_EQ(SaveFileCheck::Compute(read), SaveFileCheck::Compute(written));
    // Numbers the codec does not read back to the last bit still make a save that passes its own check.
    engine::ValueMap huge{{"big", engine::Value(1e300)}, {"low", engine::Value(-1.7976931348623157e308)}};
    GameSaver saver(kKey);
    const std::string bytes = saver.EncodeDictionary(huge);
    GameSaver::FileCheck check = saver.CheckFileBytes(bytes);
    EXPECT_EQ(check.verdict, GameSaver::FileCheck::Verdict::Whole) << check.why;
    // A value with no JSON form cannot be sealed (and is not saved).
    engine::ValueMap bad{{"x", engine::Value(std::nan(""))}};
    EXPECT_FALSE(SaveFileCheck::Seal(bad));
    EXPECT_EQ(bad.count(SaveFileCheck::kKey), 0u);
}

} // namespace
