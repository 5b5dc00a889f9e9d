// The LogLevel setting: read with the other settings, warn without it, and
// below the host's --log (the override).
#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

using engine::log::Level;

namespace {

class GameConfigLogLevel : public ::testing::Test {
protected:
    // The log level, its override and the settings are shared by the whole process, so all three
    // are put back here, also after a test that failed halfway.
    void TearDown() override
    {
        engine::log::clearLevelOverride();
        GameConfig::getInstance()->LoadFromText("");
        engine::log::setLevel(Level::Warn);
    }
};

TEST_F(GameConfigLogLevel, TheSettingSetsTheLevelAndItsAbsenceMeansWarn)
{
    struct Case {
        const char* text;
        Level level;
    };
    // Spaces around the key and value and a trailing "\r" are dropped, upper case is accepted, and
    // a line starting with "#" does not count as a setting.
    const Case cases[] = {{"LogLevel=debug\n", Level::Debug},  {"LogLevel = info \r\n", Level::Info},
                          {"LogLevel=ERROR", Level::Error},    {"SaveKey=x\n", Level::Warn},
                          {"# LogLevel=debug\n", Level::Warn}, {"", Level::Warn}};
    for (const Case& c : cases) {
        // Starting from Error makes the Warn cases meaningful: loading has to set Warn itself, not
        // just leave the level alone.
        engine::log::setLevel(Level::Error);
        GameConfig::getInstance()->LoadFromText(c.text);
        EXPECT_EQ(engine::log::level(), c.level) << c.text;
    }
}

TEST_F(GameConfigLogLevel, AnUnknownLevelIsReportedAndWarnIsUsed)
{
    kftest::LogCapture capture(Level::Warn);
    engine::log::clearLevelOverride(); // the setting must act, so no capture override here
    GameConfig::getInstance()->LoadFromText("LogLevel=loud\n");
    EXPECT_EQ(engine::log::level(), Level::Warn);
    // Exactly one captured message must name both the setting and the bad value.
    EXPECT_EQ(capture.Matching({"LogLevel", "loud"}).size(), 1u) << capture.Text();
}

TEST_F(GameConfigLogLevel, TheHostOptionWinsOverTheSetting)
{
    engine::log::setLevelOverride(Level::Debug); // what --log debug does before the game starts
    GameConfig::getInstance()->LoadFromText("LogLevel=error\n");
    EXPECT_EQ(engine::log::level(), Level::Debug);
    engine::log::clearLevelOverride();
    // The setting loaded under the override was kept, not dropped: it takes effect as soon as the
    // override is cleared.
    EXPECT_EQ(engine::log::level(), Level::Error);
}

TEST_F(GameConfigLogLevel, TheShippedFileSaysWarn)
{
    std::string path = std::string(KESTRAFIN_SOURCE_DIR) + "/res/GameConfig.ini";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string text;
    char buf[4096];
    size_t n;
    // The file is opened in binary mode and read in blocks until fread returns 0, so the parser
    // gets its line ends unchanged.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    GameConfig::getInstance()->LoadFromText(text);
    // The text is checked as well as the level, because Warn is also the result when the setting
    // is absent.
    EXPECT_EQ(GameConfig::getInstance()->Get("LogLevel", ""), "warn");
    EXPECT_EQ(engine::log::level(), Level::Warn);
}

} // namespace
