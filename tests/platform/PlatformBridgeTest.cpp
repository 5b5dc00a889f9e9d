/*
 * Checks how platform queries are answered, both by a handler standing in for Java and by the
 * settings when there is none. Each PlatformManager query passes through JavaBridge as a class, a
 * method and the query's name. Answers installs a table as the handler and records the calls in
 * mCalls; without it, the first query installs a handler that reads the settings.
 */
#include "PlatformFixture.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformAndroid.h"
#include "platform/PlatformManager.h"

namespace {

using platformtest::PlatformTest;
using Bridge = PlatformTest;

TEST_F(Bridge, CanPostDataIsFalseOnlyForTheExactWordFalse)
{
    // The comparison is exact: other case, a trailing space, "0" and even no answer at all leave
    // posting allowed.
    const struct {
        const char* answer;
        bool allowed;
    } cases[] = {
        {"false", false}, {"", true},       {"true", true}, {"False", true},
        {"FALSE", true},  {"false ", true}, {"0", true},
    };
    for (const auto& c : cases) {
        Answers({{"GetCanPostData", c.answer}});
        EXPECT_EQ(PlatformManager::GetCanPostData(), c.allowed) << '"' << c.answer << '"';
    }
    EXPECT_EQ(mCalls.back(), "com/vornek/kestrafin/AppActivity.CallAndroid(GetCanPostData)");
}

TEST_F(Bridge, QueriesGoThroughTheOneJavaMethod)
{
    Answers({{"GetChannel", "store-a"}, {"GetDeviceID", "dev-1"}, {"GetVersion", "3.1"}});
    EXPECT_EQ(PlatformManager::GetChannel(), "store-a");
    EXPECT_EQ(PlatformManager::GetDeviceID(), "dev-1");
    EXPECT_EQ(PlatformManager::GetVersion(), "3.1");
    EXPECT_EQ(PlatformAndroid::CallAndroid("Unknown"), "");
    // Comparing the full list shows that each query makes exactly one call, and that an unknown
    // name is passed on too.
    EXPECT_EQ(mCalls, (std::vector<std::string>{
                          "com/vornek/kestrafin/AppActivity.CallAndroid(GetChannel)",
                          "com/vornek/kestrafin/AppActivity.CallAndroid(GetDeviceID)",
                          "com/vornek/kestrafin/AppActivity.CallAndroid(GetVersion)",
                          "com/vornek/kestrafin/AppActivity.CallAndroid(Unknown)",
                      }));
}

TEST_F(Bridge, WithoutJavaTheSettingsAnswer)
{
    Settings("BridgeChannel=web\nBridgeDeviceID=dev-77\nBridgeVersion=2.4.1\nBridgeCanPostData=true\n");
    // Makes sure the next query starts without a handler; otherwise the check after it would prove
    // nothing.
    ASSERT_FALSE(engine::JavaBridge::hasHandler());
    EXPECT_EQ(PlatformManager::GetChannel(), "web");
    EXPECT_TRUE(engine::JavaBridge::hasHandler());
    EXPECT_EQ(PlatformManager::GetDeviceID(), "dev-77");
    EXPECT_EQ(PlatformManager::GetVersion(), "2.4.1");
    EXPECT_TRUE(PlatformManager::GetCanPostData());
    // Settings are read at every query, and other classes or methods get nothing.
    Settings("BridgeCanPostData=false\n");
    EXPECT_FALSE(PlatformManager::GetCanPostData());
    // Class and method must both match before the settings are consulted: GetChannel has a value
    // here, yet either mismatch gives "".
    EXPECT_EQ(engine::JavaBridge::callStaticStringMethod("other/Activity", "CallAndroid", "GetChannel"), "");
    EXPECT_EQ(engine::JavaBridge::callStaticStringMethod(PlatformAndroid::kClassName, "Other", "GetChannel"),
              "");
    EXPECT_EQ(PlatformAndroid::CallAndroid("GetSomethingElse"), "");
}

TEST_F(Bridge, MissingSettingsKeepPostingOff)
{
    Settings("");
    EXPECT_EQ(PlatformManager::GetChannel(), "desktop");
    EXPECT_EQ(PlatformManager::GetDeviceID(), "");
    EXPECT_EQ(PlatformManager::GetVersion(), "1.0.0");
    // An empty answer would mean permission, so for a missing setting the handler has to answer
    // with the word "false" itself.
    EXPECT_FALSE(PlatformManager::GetCanPostData());
}

TEST_F(Bridge, ShippedSettingsForbidPostingAndGiveNoDeviceId)
{
    GameConfig::getInstance()->Reload(); // the built resource tree's file
    EXPECT_EQ(PlatformManager::GetChannel(), "desktop");
    // With no device id from here, the event sender makes and stores a random letter id.
    EXPECT_EQ(PlatformManager::GetDeviceID(), "");
    EXPECT_FALSE(PlatformManager::GetCanPostData());
}

} // namespace
