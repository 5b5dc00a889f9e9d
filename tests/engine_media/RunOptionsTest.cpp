// The phone's command line: the runner reads what the activity passes and refuses the desktop's tools'
// options, which its library does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/RunOptions.h"

namespace {
// Takes the list by value because the program name has to go in front, as in a real argv. The
// pointers stay valid for the call since the vector outlives it.
bool Parse(std::vector<const char*> args, host::RunOptions& o, std::string& error)
{
    args.insert(args.begin(), "kestrafin");
    return host::parseRunOptions(int(args.size()), const_cast<char**>(args.data()), o, error);
}
} // namespace

TEST(RunOptions, TakesWhatTheActivityPasses)
{
    host::RunOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--res", "/data/files/root", "--save-dir", "/data/files/saves", "--size", "2340x1080"},
                      o, error))
        << error;
    EXPECT_EQ(o.resourceRoot, "/data/files/root");
    EXPECT_EQ(o.saveDir, "/data/files/saves");
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);
    // Options that were not passed must stay off.
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.hasSeed);
}

TEST(RunOptions, RefusesTheDesktopToolsOptionsAndBadValues)
{
    // Mixes options this runner does not take with ones whose value is missing or malformed, such
    // as a size without a height.
    const std::vector<std::vector<const char*>> refused = {
        {"--player", "steady"}, {"--autoplay"},    {"--soak", "5"},  {"--shop"},
        {"--script", "a.txt"},  {"--record", "r"}, {"--level", "3"}, {"--report", "r.json"},
        {"--size", "800"},      {"--frames"},      {"--seed", "-1"}, {"--log", "loud"},
    };
    for (const auto& args : refused) {
        host::RunOptions o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0];
        // The message must name the option itself, so for a bad size it has to contain "--size".
        EXPECT_NE(error.find(args[0]), std::string::npos) << args[0] << ": " << error;
    }
}
