// The log itself: levels, names, the override that the host's --log sets, and capture.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

using engine::log::Level;

namespace {

// Puts the global level back when a test ends, even if an ASSERT returns early. The override is
// cleared too, since it would otherwise hide the restored setting.
struct LevelGuard {
    Level saved = engine::log::level();
    ~LevelGuard()
    {
        engine::log::clearLevelOverride();
        engine::log::setLevel(saved);
    }
};

} // namespace

TEST(Log, NamesAreCaseInsensitiveAndOthersAreRefused)
{
    struct Case {
        const char* text;
        bool ok;
        Level level;
    };
    // For refused names the expected level is the Warn that out starts with: a failed parse leaves
    // it untouched. "warn " shows that a trailing space is not trimmed.
    const Case cases[] = {{"error", true, Level::Error}, {"WARN", true, Level::Warn},
                          {"Info", true, Level::Info},   {"debug", true, Level::Debug},
                          {"", false, Level::Warn},      {"verbose", false, Level::Warn},
                          {"warn ", false, Level::Warn}};
    for (const Case& c : cases) {
        Level out = Level::Warn;
        EXPECT_EQ(engine::log::parseLevel(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.level) << "'" << c.text << "'";
    }
    EXPECT_STREQ(engine::log::levelName(Level::Debug), "debug");
}

TEST(Log, MessagesBelowTheLevelAreDropped)
{
    LevelGuard guard;
    kftest::LogCapture capture(Level::Warn);
    YM_LOG_ERROR("test", "e %d", 1);
    YM_LOG_WARN("test", "w %s", "two");
    YM_LOG_INFO("test", "i");
    YM_LOG_DEBUG("test", "d");
    // Four messages go in and two stay, because Info and Debug are less severe than Warn.
    ASSERT_EQ(capture.Lines().size(), 2u) << capture.Text();
    EXPECT_EQ(capture.Lines()[0].level, Level::Error);
    EXPECT_EQ(capture.Lines()[0].message, "e 1");
    EXPECT_EQ(capture.Lines()[1].tag, "test");
    EXPECT_EQ(capture.Lines()[1].message, "w two");
}

TEST(Log, TheOverrideWinsOverTheSettingUntilCleared)
{
    LevelGuard guard;
    engine::log::setLevel(Level::Warn);
    engine::log::setLevelOverride(Level::Debug);
    engine::log::setLevel(Level::Error); // a settings file read after the host's --log
    EXPECT_EQ(engine::log::level(), Level::Debug);
    EXPECT_TRUE(engine::log::enabled(Level::Debug));
    engine::log::clearLevelOverride();
    // The setLevel call made under the override was stored, so clearing reveals Error and not the
    // earlier Warn.
    EXPECT_EQ(engine::log::level(), Level::Error);
    EXPECT_FALSE(engine::log::enabled(Level::Warn));
}

TEST(Log, ACaptureRestoresTheOverrideItFound)
{
    LevelGuard guard;
    engine::log::setLevelOverride(Level::Info);
    {
        // The capture's own level wins over the Info override while it lives, which lets the Debug
        // message through.
        kftest::LogCapture capture(Level::Debug);
        EXPECT_EQ(engine::log::level(), Level::Debug);
        YM_LOG_DEBUG("test", "seen");
        EXPECT_EQ(capture.Matching({"seen"}).size(), 1u);
    }
    // The level must come back as an override. As a plain setting it would give way to the next
    // setLevel call.
    EXPECT_TRUE(engine::log::hasLevelOverride());
    EXPECT_EQ(engine::log::level(), Level::Info);
}

TEST(Log, LongMessagesArriveWhole)
{
    kftest::LogCapture capture;
    const std::string long_(5000, 'x');
    // The bar after the 5000 characters proves that the tail of the formatted message was not cut
    // off.
    YM_LOG_WARN("test", "%s|", long_.c_str());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].message, long_ + "|");
}
