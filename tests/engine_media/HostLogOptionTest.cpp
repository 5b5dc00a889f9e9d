// The host's --log option and the frame count headless runs derive from the one frame interval.
#include <gtest/gtest.h>

#include <iterator>

#include "app/desktop/HostOptions.h"

using engine::log::Level;

// Letter case is ignored, as "INFO" shows. A refused value must leave hasLogLevel false and name
// the option in the error; the Warn in those rows is a filler that is not compared.
TEST(HostLogOption, TakesTheFourLevelsAndRefusesOthers)
{
    struct Case {
        const char* value;
        bool ok;
        Level level;
    };
    const Case cases[] = {{"debug", true, Level::Debug}, {"INFO", true, Level::Info},
                          {"warn", true, Level::Warn},   {"error", true, Level::Error},
                          {"trace", false, Level::Warn}, {"", false, Level::Warn}};
    for (const Case& c : cases) {
        const char* argv[] = {"kestrafin", "--log", c.value};
        // Made afresh for each value, so a level accepted earlier cannot pass for one set now.
        host::HostOptions o;
        std::string error;
        EXPECT_EQ(host::parseOptions(int(std::size(argv)), const_cast<char**>(argv), o, error), c.ok)
            << c.value;
        EXPECT_EQ(o.hasLogLevel, c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(o.logLevel, c.level) << c.value;
        } else {
            EXPECT_NE(error.find("--log"), std::string::npos) << c.value;
        }
    }
    // The option comes last with nothing after it, so the parser has to check the count before
    // reading a value.
    const char* missing[] = {"kestrafin", "--log"};
    host::HostOptions o;
    std::string error;
    EXPECT_FALSE(host::parseOptions(int(std::size(missing)), const_cast<char**>(missing), o, error));
    EXPECT_FALSE(o.hasLogLevel);
    EXPECT_NE(host::usage().find("--log LEVEL"), std::string::npos);
}

// Parsing succeeds here, so hasLogLevel is what tells a caller that logLevel was not chosen by the
// user.
TEST(HostLogOption, WithoutTheOptionNoLevelIsForced)
{
    const char* argv[] = {"kestrafin", "--headless"};
    host::HostOptions o;
    std::string error;
    ASSERT_TRUE(host::parseOptions(int(std::size(argv)), const_cast<char**>(argv), o, error)) << error;
    EXPECT_FALSE(o.hasLogLevel);
}
