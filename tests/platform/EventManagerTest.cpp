/*
 * Drives EventManager from the question of who the player is to the finished HTTP request, with no
 * network in most tests. Answers() supplies what the platform bridge replies, Settings() supplies
 * the host, and the send hook set by the base fixture copies each request into mSent. Document()
 * then undoes the form escaping and the JSON, so that a test compares members and not raw text.
 * The "UserID" key in UserDefault is the state that outlives a post, and NextRun() drops the
 * store's instance so that the next read comes from the file. Answers() and Settings() must come
 * before the post they are meant to affect.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "PlatformFixture.h"
#include "data/MiniJson.h"
#include "engine/core/Random.h"
#include "engine/platform/UserDefault.h"
#include "game/StartupSteps.h"
#include "platform/EventManager.h"

namespace {

class Events : public platformtest::PlatformTest {
protected:
    void SetUp() override
    {
        // The base goes first: it empties the bridge handler, renews the store and installs the
        // hook that fills mSent. Its TearDown reloads GameConfig, so this host does not leak into
        // other tests.
        PlatformTest::SetUp();
        Settings("AnalyticsHost=stats.example:8080\nAnalyticsApp=kf-test\n");
    }
    /// The event document of a sent request, member by member; empty when the body is not "jsonvalue=" +
    /// JSON (with its '%', '&' and '+' escaped).
    static std::map<std::string, std::string> Document(const platformtest::SentRequest& r)
    {
        std::map<std::string, std::string> out;
        const std::string prefix = "jsonvalue=";
        // A body shorter than the prefix compares unequal too, so it also ends in the empty map.
        if (r.body.compare(0, prefix.size(), prefix) != 0) return out;
        // Form decoding must precede JSON parsing, the reverse of the sending order; otherwise
        // "%26" would stay in the texts.
        engine::Value v = MiniJson::jsonDecode(FormDecode(r.body.substr(prefix.size())));
        if (v.getType() != engine::Value::Type::MAP) return out;
        for (const auto& m : v.asValueMap()) {
            // EXPECT is used because ASSERT needs a function that returns void.
            EXPECT_EQ(m.second.getType(), engine::Value::Type::STRING) << m.first;
            out[m.first] = m.second.asString();
        }
        return out;
    }
    /// The server's reading of a form value: %XX is one byte, '+' a space.
    static std::string FormDecode(const std::string& value)
    {
        std::string out;
        for (size_t i = 0; i < value.size(); ++i) {
            // Both digits must lie inside the text, so a trailing "%2" is copied unchanged. The
            // casts matter because isxdigit is undefined for negative char values.
            if (value[i] == '%' && i + 2 < value.size() && std::isxdigit((unsigned char)value[i + 1]) &&
                std::isxdigit((unsigned char)value[i + 2])) {
                out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
                // Skips the two digits, and the loop steps past the last one. A decoded byte is
                // not examined again: "%2526" gives "%26", not "&".
                i += 2;
            } else {
                out += value[i] == '+' ? ' ' : value[i];
            }
        }
        return out;
    }
    static bool IsLetters16(const std::string& id)
    {
        // The length is checked as well because all_of is true for an empty text.
        return id.size() == 16 &&
               std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }
    static std::string StoredID()
    {
        return engine::UserDefault::getInstance()->getStringForKey("UserID", "");
    }
    /// Forgets the store's memory, as a new start of the game would.
    static void NextRun() { engine::UserDefault::destroyInstance(); }
};

TEST_F(Events, RequestIsOnePlainPostOfTheDocument)
{
    Answers({{"GetCanPostData", "true"},
             {"GetDeviceID", "dev-9"},
             {"GetChannel", "store-b"},
             {"GetVersion", "1.2"}});
    EventManager::getInstance()->PostEvent("login", "", "");
    EventManager::getInstance()->PostEvent("WinLevel", "12", "a&b=c d%");
    // Stops the test here, since the lines below index both requests.
    ASSERT_EQ(mSent.size(), 2u);
    for (const auto& r : mSent) {
        EXPECT_EQ(r.url, "http://stats.example:8080/appdata/event.php");
        EXPECT_EQ(r.type, engine::HttpRequest::Type::POST);
        EXPECT_TRUE(r.headers.empty());
        EXPECT_GT(r.timeout, 0.f);
    }
    using Doc = std::map<std::string, std::string>;
    // Comparing whole maps also fails on an extra member, not just on a wrong or absent one.
    EXPECT_EQ(Document(mSent[0]), (Doc{{"appname", "kf-test"},
                                       {"userid", "dev-9"},
                                       {"channel", "store-b"},
                                       {"version", "1.2"},
                                       {"event", "login"},
                                       {"label", ""},
                                       {"args", ""}}));
    EXPECT_NE(mSent[0].body.find("\"label\":\"\""), std::string::npos); // empty texts stay strings
    EXPECT_EQ(Document(mSent[1])["label"], "12");
    // Only '&', '+' and '%' are escaped; everything else appears as it is.
    EXPECT_NE(mSent[1].body.find("a%26b=c d%25"), std::string::npos);
    EXPECT_EQ(Document(mSent[1])["args"], "a&b=c d%");
}

TEST_F(Events, DeviceIdIsSentButNeverStored)
{
    Answers({{"GetCanPostData", "true"}, {"GetDeviceID", "dev-42"}});
    // The second round starts with a fresh store, so an id written by the first would be read back
    // from the file.
    for (int run = 0; run < 2; ++run) {
        EventManager::getInstance()->PostEvent("login", "", "");
        EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("UserID")) << run;
        NextRun();
    }
    ASSERT_EQ(mSent.size(), 2u);
    EXPECT_EQ(Document(mSent[0])["userid"], "dev-42");
    EXPECT_EQ(Document(mSent[1])["userid"], "dev-42");
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("UserID"));
}

TEST_F(Events, WithoutDeviceIdOneLetterIdIsMadeAndKeptAcrossRuns)
{
    // With no entry for GetDeviceID the bridge answers "", which forces an id to be made.
    Answers({{"GetCanPostData", "true"}});
    EventManager::getInstance()->PostEvent("login", "", "");
    // Read after the post, because posting is what creates the id.
    const std::string id = StoredID();
    EXPECT_TRUE(IsLetters16(id)) << id;
    EventManager::getInstance()->PostEvent("WinLevel", "1", "");
    NextRun(); // read back from the file
    EXPECT_EQ(StoredID(), id);
    EventManager::getInstance()->PostEvent("login", "", "");
    ASSERT_EQ(mSent.size(), 3u);
    for (const auto& r : mSent)
        EXPECT_EQ(Document(r)["userid"], id);

    // A stored id wins over a device id that appears later.
    Answers({{"GetCanPostData", "true"}, {"GetDeviceID", "dev-late"}});
    // The new handler now offers a device id, but the stored one is looked at first.
    EXPECT_EQ(EventManager::getInstance()->getUserID(), id);

    // Making the id took nothing from the game's sequence: the first launch's battles are the later ones'.
    Answers({{"GetCanPostData", "true"}});
    engine::Random::seed(5);
    // A copy of the full generator state, not a reference; a single draw while making the id would
    // make the later comparison fail.
    const std::mt19937 before = engine::Random::engine();
    // Without this the stored id would be returned and no letters would be drawn.
    engine::UserDefault::getInstance()->deleteValueForKey("UserID");
    const std::string made = EventManager::getInstance()->getUserID();
    EXPECT_TRUE(IsLetters16(made) && made != id) << made;
    EXPECT_EQ(engine::Random::engine(), before);
}

TEST_F(Events, ForbiddenPostingSendsNothingButStillMakesTheId)
{
    Answers({{"GetCanPostData", "false"}});
    EventManager::getInstance()->PostEvent("login", "", "");
    EXPECT_TRUE(mSent.empty());
    NextRun();
    // Reading after NextRun() shows that the id reached the file although nothing was posted.
    EXPECT_TRUE(IsLetters16(StoredID())) << StoredID();
}

TEST_F(Events, HostThatCouldRedirectTheEventDropsIt)
{
    // An empty answer does not hold back PostEventToNet: the first three hosts below still send.
    Answers({{"GetCanPostData", ""}});
    // Accepted forms are a plain name, an IPv4 address with port and a bracketed IPv6 address with
    // port. The percent signs in the "%0d%0a" row are literal characters of the host, not control
    // bytes.
    const struct {
        const char* host;
        bool sent;
    } cases[] = {
        {"stats.example", true},
        {"10.0.0.7:80", true},
        {"[::1]:8080", true},
        {"", false},
        {"evil.example/x?", false},
        {"user@evil.example", false},
        {"a.example%0d%0aX-Y:z", false},
        {"a.example\tb", false},
        {"a.example#", false},
        {"a example", false},
    };
    for (const auto& c : cases) {
        // Keeps the count per host; the hook appends to the same vector for the whole test.
        mSent.clear();
        Settings(std::string("AnalyticsHost=") + c.host + "\n");
        EventManager::getInstance()->PostEventToNet("{}");
        EXPECT_EQ(mSent.size(), c.sent ? 1u : 0u) << c.host;
        if (c.sent && !mSent.empty()) {
            EXPECT_EQ(mSent[0].url, std::string("http://") + c.host + "/appdata/event.php");
            EXPECT_EQ(mSent[0].body, "jsonvalue={}");
        }
    }
}

TEST_F(Events, StartupPostsTheLoginEvent)
{
    Answers({{"GetCanPostData", "true"}, {"GetDeviceID", "dev-1"}});
    EXPECT_TRUE(StartupSteps::PostLoginEvent());
    ASSERT_EQ(mSent.size(), 1u);
    EXPECT_EQ(Document(mSent[0])["event"], "login");
    EXPECT_EQ(Document(mSent[0])["label"], "");
}

TEST_F(Events, ShippedSettingsPostNothing)
{
    // Replaces the test host that SetUp loaded with the game's own settings.
    GameConfig::getInstance()->Reload();
    EventManager::getInstance()->PostEvent("login", "", "");
    EXPECT_TRUE(mSent.empty());
}

TEST_F(Events, RndCharDividesTheDrawIntoEqualBuckets)
{
    engine::RandomSequence sequence(77);
    // Copied before the first draw, so that both generators yield the same numbers in step.
    std::mt19937 copy = sequence.engine();
    int counts[26] = {};
    for (int i = 0; i < 26000; ++i) {
        char c = EventManager::RndChar(sequence);
        ASSERT_TRUE(c >= 'a' && c <= 'z') << int(c);
        uint32_t draw = copy();
        // 2^32 / 26 rounds down to 165191049, the width of a bucket. A draw of 400000000 gives 2,
        // hence 'c'. One draw is taken from the copy per letter, so this relies on seed 77 meeting
        // no redraw in 26000 letters.
        ASSERT_EQ(c, char('a' + draw / 165191049u)) << i; // highest bits decide, not the remainder
        ++counts[c - 'a'];
    }
    // 26000 / 26 is 1000 per letter. The standard deviation is about 31, so 200 leaves more than
    // six of them.
    for (int n : counts)
        EXPECT_NEAR(n, 1000, 200);
}

TEST_F(Events, RndCharRedrawsAboveTheLastFullBucket)
{
    // With this seed the draw after 29684607 others is at least 26 * 165191049.
    engine::RandomSequence sequence(9);
    // Moves the sequence's own generator to just before the draw that must be refused.
    sequence.engine().discard(29684607);
    std::mt19937 copy = sequence.engine();
    uint32_t rejected = copy();
    // 26 * 165191049 is 4294967274, so just the top 22 of the 2^32 values qualify. Dividing one of
    // them would give 26, one past 'z'.
    ASSERT_GE(rejected, 26u * 165191049u);
    uint32_t next = copy();
    EXPECT_EQ(EventManager::RndChar(sequence), char('a' + next / 165191049u));
    EXPECT_EQ(sequence.engine(), copy); // exactly two draws taken
}

} // namespace

namespace {

TEST_F(Events, WithoutTheHookTheClientCarriesTheRequestAndItsFailureIsIgnored)
{
    Answers({{"GetCanPostData", "true"}, {"GetDeviceID", "dev-1"}});
    Settings("AnalyticsHost=127.0.0.1:1\n"); // nothing listens there
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // SetUp installed the hook; removing it sends the request down the client's real path.
    client->setSendHook(nullptr);
    EventManager::getInstance()->PostEvent("login", "", "");
    // The request is still waiting right after the post; the poll() calls below bring it to its
    // end.
    EXPECT_EQ(client->getPendingCount(), 1u);
    // Gives up after 400 rounds of at least 10 ms, about four seconds, so a stuck request fails
    // the test instead of hanging it.
    for (int i = 0; i < 400 && client->getPendingCount() > 0; ++i) {
        client->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(client->getPendingCount(), 0u);
}

} // namespace

namespace {

TEST_F(Events, FormEscapeTouchesOnlyPercentAmpersandAndPlus)
{
    // The UTF-8 row shows that bytes above 0x7F pass through untouched.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"{\"a\":\"b c=d#e/f?g;h\"}", "{\"a\":\"b c=d#e/f?g;h\"}"},
        {"&", "%26"},
        {"+", "%2B"},
        {"%", "%25"},
        {"%26", "%2526"}, // an escape already in the text stays text
        {"a+b&c%d", "a%2Bb%26c%25d"},
        {"\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventManager::EscapeFormValue(c.in), c.out) << c.in;
}

TEST_F(Events, SpecialCharactersInChannelVersionAndIdSurviveTheForm)
{
    // Unescaped, the id "dev%41-9" would reach the server as "devA-9", because %41 is the letter
    // A.
    const struct {
        const char* query;
        const char* member;
        const char* value;
        const char* escaped;
    } cases[] = {
        {"GetChannel", "channel", "store&beta=1", "store%26beta=1"},
        {"GetVersion", "version", "1.2+build7", "1.2%2Bbuild7"},
        {"GetDeviceID", "userid", "dev%41-9", "dev%2541-9"},
    };
    for (const auto& c : cases) {
        mSent.clear();
        std::map<std::string, std::string> answers{{"GetCanPostData", "true"}, {"GetDeviceID", "dev-1"}};
        // Overwrites the default device id in the last case and adds a new entry in the others.
        answers[c.query] = c.value;
        Answers(answers);
        EventManager::getInstance()->PostEvent("login", "", "");
        ASSERT_EQ(mSent.size(), 1u) << c.query;
        const std::string& body = mSent[0].body;
        EXPECT_NE(body.find(c.escaped), std::string::npos) << body;
        // The raw value must be gone: "dev%2541-9" does not contain "dev%41-9".
        EXPECT_EQ(body.find(c.value), std::string::npos) << body;
        // A bare '&' would end the field and cut the JSON short.
        EXPECT_EQ(body.find('&'), std::string::npos) << body; // one form field
        EXPECT_EQ(body.find('+'), std::string::npos) << body;
        EXPECT_EQ(Document(mSent[0])[c.member], c.value) << c.query;
    }
}

TEST_F(Events, DocumentWithoutThemIsSentAsTheCodecWroteIt)
{
    // Space and '=' are deliberately among the characters here, as they need no escape.
    Answers({{"GetCanPostData", "true"}, {"GetDeviceID", "dev-1"}, {"GetChannel", "a b=c"}});
    EventManager::getInstance()->PostEvent("WinLevel", "3", "x/y?z#");
    ASSERT_EQ(mSent.size(), 1u);
    const std::string prefix = "jsonvalue=";
    ASSERT_EQ(mSent[0].body.compare(0, prefix.size(), prefix), 0);
    const std::string json = mSent[0].body.substr(prefix.size());
    EXPECT_EQ(json.find('%'), std::string::npos);
    engine::Value v = MiniJson::jsonDecode(json); // read raw, without any form decoding
    // Guards the asValueMap() calls below, which expect a map.
    ASSERT_EQ(v.getType(), engine::Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().at("channel").asString(), "a b=c");
    EXPECT_EQ(v.asValueMap().at("args").asString(), "x/y?z#");
}

} // namespace
