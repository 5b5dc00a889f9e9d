/*
 * Checks the text scripts that stand in for touches and keys, and the desktop host's command line.
 * parseScript turns text into events sorted by frame or refuses it with a message; ScriptPlayer
 * then delivers them to the view as frames go by, and a touch listener records what arrives. In
 * each frame deliver comes before Harness::Step, and the logs are marked between the two to prove
 * it. The listeners capture local variables by reference and sit in the Director's dispatcher, so
 * each is removed before its test or helper returns.
 */
#include <gtest/gtest.h>

#include "app/desktop/HostOptions.h"
#include "app/desktop/ScriptedInput.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/View.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// One entry of the log: 'd', 'm' or 'u' for a touch going down, moving or lifting, or a digit
// marking a frame. The position means something for touches only.
struct Seen {
    char what;
    Vec2 at;
};

// Plays a script for five frames and returns touches and frame marks in one sequence. It reports a
// parse error with EXPECT because the ASSERT macros need a function returning void.
std::vector<Seen> runScript(const Size& frame, const std::string& text)
{
    kftest::HarnessOptions o;
    o.frame = frame;
    kftest::Harness h(o);
    // The game's own layout: width 1024, height following the aspect.
    h.GetView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_WIDTH);
    std::vector<Seen> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back({'d', t->getLocation()});
        // Claiming the touch is what makes its later move and end reach this listener.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back({'m', t->getLocation()}); };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back({'u', t->getLocation()}); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    std::vector<host::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(host::parseScript(text, events, error)) << error;
    host::ScriptPlayer player(events);
    for (int frame = 1; frame <= 5; ++frame) {
        player.deliver(frame, *h.GetView());
        // The mark goes in after deliver and before the step, so a touch dispatched during the
        // step would appear behind its frame's digit. One character per frame limits the loop to
        // nine frames.
        seen.push_back({char('0' + frame), Vec2()});
        h.Step(1);
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(l);
    return seen;
}
} // namespace

TEST(ScriptedInput, TouchesReachListenersAtDesignCoordinates)
{
    const std::string script =
        "# a drag, then a tap\n2 down 100 200\n3 move 512 300\n3 up 512 300\n4 tap 1000 20 2\n";
    // 16:9 gives a design height of 576, 4:3 one of 768; the script speaks design units either way.
    for (Size frame : {Size(1136, 640), Size(800, 600)}) {
        SCOPED_TRACE(frame.width);
        std::vector<Seen> seen = runScript(frame, script);
        std::string order;
        for (const Seen& s : seen)
            order += s.what;
        // The tap at frame 4 is a press there and a lift at frame 5, which is why the last 'u'
        // stands before the 5.
        EXPECT_EQ(order, "1d2mu3d4u5"); // each event just before its frame runs
        const Vec2 want[] = {{100, 200}, {512, 300}, {512, 300}, {1000, 20}, {1000, 20}};
        int k = 0;
        for (const Seen& s : seen) {
            // Frame marks carry no position, so they are skipped and k counts touches only.
            if (s.what >= '0' && s.what <= '9') continue;
            // The tolerance of one unit allows for rounding between frame and design coordinates.
            EXPECT_NEAR(s.at.x, want[k].x, 1.0f) << k;
            EXPECT_NEAR(s.at.y, want[k].y, 1.0f) << k;
            ++k;
        }
    }
}

TEST(ScriptedInput, BadLinesAreReportedWithTheirNumber)
{
    // In turn: a frame that is no number, an unknown action, a missing y, an unknown key and a
    // negative frame.
    const char* bad[] = {"x down 1 2", "1 press 1 2", "1 down 1", "2 key home", "-1 up 0 0"};
    for (const char* line : bad) {
        std::vector<host::ScriptEvent> ev;
        std::string error;
        EXPECT_FALSE(host::parseScript(std::string("\n") + line, ev, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    std::vector<host::ScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(host::parseScript("5 key back\n1 down 3 4 7\n", ev, error));
    ASSERT_EQ(ev.size(), 2u);
    // The later line has the earlier frame, so the touch must come out ahead of the key. Its
    // numbers are x 3, y 4 and ID 7.
    EXPECT_EQ(ev[0].frame, 1); // sorted by frame
    EXPECT_EQ(ev[0].id, 7);
    EXPECT_EQ(ev[1].key, KeyCode::KEY_BACK);
}

TEST(ScriptedInput, SeedAndSizeLinesAreReadWholeOrRefused)
{
    std::vector<host::ScriptEvent> ev;
    std::string error;
    host::ScriptSettings asked;
    // Settings go to the optional fourth argument and not into the events. The seed is the largest
    // 32-bit unsigned value; one more is refused below.
    ASSERT_TRUE(
        host::parseScript("# recorded\nseed 4294967295\nsize 2340x1080\n7 key m\n", ev, error, &asked))
        << error;
    EXPECT_TRUE(asked.hasSeed);
    EXPECT_EQ(asked.seed, 4294967295u);
    EXPECT_EQ(asked.width, 2340);
    EXPECT_EQ(asked.height, 1080);
    ASSERT_EQ(ev.size(), 1u); // the settings are no events
    EXPECT_EQ(ev[0].key, KeyCode::KEY_M);
    for (const char* line : {"seed", "seed -1", "seed 4294967296", "seed 12 13", "seed 1.5", "size 1024",
                             "size 0x640", "size 1024x", "size 1024x640x2", "size 99999x640"}) {
        std::vector<host::ScriptEvent> none;
        // Called without a settings object, so these lines must be checked even when nobody asks
        // for their values.
        EXPECT_FALSE(host::parseScript(std::string("\n") + line, none, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(ScriptedInput, NumbersItCannotHoldAreRefusedNotConverted)
{
    // Pairs a line with the piece of the message that names the field and quotes the text as
    // written, so that a value cut down or converted on the way would not match.
    struct Case {
        const char* line;
        const char* says; // part of the message
    } bad[] = {
        {"1 down 1 2 2147483648", "ID '2147483648'"},
        {"1 down 1 2 -2147483649", "ID '-2147483649'"},
        {"1 down 1 2 99999999999999999999999", "ID '99999999999999999999999'"},
        {"1 down 1 2 1.5", "ID '1.5'"},
        {"1 down 1 2 7x", "ID '7x'"},
        {"1 down 1 2 abc", "ID 'abc'"},
        {"1 down 1 2 +", "ID '+'"},
        {"1 down nan 2", "X 'nan'"},
        {"1 down 1 inf", "Y 'inf'"},
        {"1 move -infinity 2", "X '-infinity'"},
        {"1 up 1e39 2", "X '1e39'"},
        {"1 up 1 -1e300", "Y '-1e300'"},
        {"1 tap 1e-400 2", "X '1e-400'"},
        {"1 tap 12abc 2", "X '12abc'"},
        {"1 down 1 2 3 4", "unexpected '4'"},
        {"1 key back now", "unexpected 'now'"},
        {"99999999999999999999 down 1 2", "FRAME"},
        {"100000001 down 1 2", "FRAME"},
        {"1.5 down 1 2", "FRAME"},
    };
    for (const Case& c : bad) {
        std::vector<host::ScriptEvent> ev;
        std::string error;
        EXPECT_FALSE(host::parseScript(std::string("0 down 1 1\n\n") + c.line + "\n", ev, error)) << c.line;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the line number. The bad line is third, behind a valid one and a
        // blank one.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    // The edges of what it can hold are kept exactly.
    std::vector<host::ScriptEvent> ev;
    std::string error;
    ASSERT_TRUE(host::parseScript("1 down -3.5 1e3 2147483647\n2 up 0x10 -0 -2147483648\n100000000 tap 1 2\n",
                                  ev, error))
        << error;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].id, 2147483647L);
    EXPECT_FLOAT_EQ(ev[0].x, -3.5f);
    EXPECT_FLOAT_EQ(ev[0].y, 1000.f);
    // Written as a subtraction because 2147483648 does not fit a 32-bit long, and the minus sign
    // applies only after the number is read.
    EXPECT_EQ(ev[1].id, -2147483647L - 1);
    // Coordinates may be hexadecimal: 0x10 is 16.
    EXPECT_FLOAT_EQ(ev[1].x, 16.f);
    EXPECT_EQ(ev[2].frame, 100000000);
    // A tap's lift comes one frame after its press, so an event can lie one past 100000000, the
    // highest frame a line may name.
    EXPECT_EQ(ev[3].frame, 100000001);
    EXPECT_EQ(ev[2].id, 1); // the default
}

TEST(HostOptions, ParsesEveryOptionAndRejectsBadOnes)
{
    const char* argv[] = {"kestrafin",    "--headless", "--size",       "800x600",
                          "--frames",     "90",         "--screenshot", "45:/tmp/a.png",
                          "--screenshot", "89:b.png",   "--script",     "s.txt",
                          "--res",        "R",          "--save-dir",   "S",
                          "--seed",       "42",         "--player",     "human"};
    host::HostOptions o;
    std::string error;
    ASSERT_TRUE(host::parseOptions(int(std::size(argv)), const_cast<char**>(argv), o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.frames, 90);
    ASSERT_EQ(o.screenshots.size(), 2u);
    // The first colon splits the frame from the path, and repeating the option adds pictures in
    // the order given.
    EXPECT_EQ(o.screenshots[1], std::make_pair(89, std::string("b.png")));
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.resourceRoot, "R");
    EXPECT_EQ(o.saveDir, "S");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.player, "human");
    // The explicit count of 90 is the answer, with the last picture at frame 89 inside it.
    EXPECT_EQ(host::headlessFrameCount(o), 90);
    const char* alias[] = {"kestrafin", "--player", "idle", "--autoplay"};
    host::HostOptions steady;
    ASSERT_TRUE(host::parseOptions(int(std::size(alias)), const_cast<char**>(alias), steady, error)) << error;
    // It also replaces the "idle" given earlier on the same line, so the later option wins.
    EXPECT_EQ(steady.player, "steady");               // --autoplay is the steady player
    EXPECT_EQ(host::headlessFrameCount(steady), 135); // no level to play: the default three seconds

    // A level played by a player runs until the battle is decided, unless a length is given.
    const std::vector<std::pair<std::vector<const char*>, int>> lengths = {
        {{"k", "--level", "1", "--player", "idle"}, int(host::kPlayedBattleSeconds * 45)},
        {{"k", "--level", "1", "--autoplay", "--seconds", "5"}, 225},
        {{"k", "--level", "1", "--player", "human", "--frames", "10"}, 10},
        {{"k", "--level", "1"}, 135},
    };
    // Lengths in seconds are counted at 45 frames each: 5 seconds make 225 and the default three
    // make 135. An explicit length wins even with a player, and a level without a player keeps the
    // default.
    for (const auto& [args, frames] : lengths) {
        host::HostOptions o2;
        ASSERT_TRUE(host::parseOptions(int(args.size()), const_cast<char**>(args.data()), o2, error))
            << error;
        EXPECT_EQ(host::headlessFrameCount(o2), frames) << args.size();
    }

    host::HostOptions shots;
    shots.screenshots = {{300, "x.png"}};
    EXPECT_EQ(host::headlessFrameCount(shots), 300); // runs long enough for the last picture
    shots.seconds = 2;
    // The longer of the two wins: 2 seconds are only 90 frames, too few for the picture at 300.
    // With the pictures cleared, the 90 remain.
    EXPECT_EQ(host::headlessFrameCount(shots), 300);
    shots.screenshots.clear();
    EXPECT_EQ(host::headlessFrameCount(shots), 90);

    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"k", "--size", "800"},
                                                                              {"k", "--size", "0x10"},
                                                                              {"k", "--frames"},
                                                                              {"k", "--screenshot", "a.png"},
                                                                              {"k", "--seed", "-1"},
                                                                              {"k", "--player", "expert"},
                                                                              {"k", "--player"},
                                                                              {"k", "--bogus"}}) {
        host::HostOptions x;
        std::string e;
        EXPECT_FALSE(host::parseOptions(int(bad.size()), const_cast<char**>(bad.data()), x, e)) << bad[1];
        EXPECT_FALSE(e.empty());
    }
    EXPECT_NE(host::usage().find("--save-dir"), std::string::npos);
}

TEST(ScriptedInput, LinesAfterAWaitCountFromWhenTheNodeIsSeen)
{
    std::vector<host::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(host::parseScript(
        "2 tap 10 10\nwait Dialog\n0 down 20 20\n3 up 20 20\nwait Other\n1 key back\n", events, error))
        << error;
    // A wait needs exactly one name.
    for (const char* line : {"wait", "wait A B"}) {
        std::vector<host::ScriptEvent> ev;
        EXPECT_FALSE(host::parseScript(std::string("\n") + line, ev, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    kftest::Harness h;
    std::string log;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log += 'D';
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log += 'U'; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    host::ScriptPlayer player(events);
    bool dialogShown = false;
    // Stands in for the search of the scene. It leaves the position alone because a wait only
    // needs to know whether the node is there.
    auto seen = [&](const std::string& name, Vec2&) { return name == "Dialog" && dialogShown; };
    for (int frame = 1; frame <= 12; ++frame) {
        dialogShown = frame >= 6; // the dialog comes when it comes: frame 6
        player.deliver(frame, *h.GetView(), seen);
        // Frame 1 is 'a', frame 2 is 'b' and so on, added after deliver, so a touch stands
        // directly before the letter of its frame.
        log += char('a' + frame - 1);
        h.Step(1);
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(l);
    // The tap at frames 2 and 3; the wait ends at 6, so "0 down" comes at 6 and "3 up" at 9; "Other" never
    // shows, so the key never comes.
    EXPECT_EQ(log, "aDbUcdeDfghUijkl");
    // The key behind the second wait is still pending, so the script has not finished.
    EXPECT_FALSE(player.done());
}

TEST(ScriptedInput, TouchesAimedAtANodeGoToItsCentreOnceItIsOnScreen)
{
    std::vector<host::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(host::parseScript("1 tap @Button 3\n", events, error)) << error;
    // The single number after a node name is the touch's ID, and the tap becomes a press and a
    // lift that both carry it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Button");
    EXPECT_EQ(events[1].id, 3);
    // An empty name, a second number after the ID, and an ID that is no number.
    for (const char* line : {"1 tap @", "1 tap @A 1 2", "1 down @A x"}) {
        std::vector<host::ScriptEvent> ev;
        EXPECT_FALSE(host::parseScript(line, ev, error)) << line;
    }
    kftest::Harness h;
    std::vector<Seen> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back({'d', t->getLocation()});
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back({'u', t->getLocation()}); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    host::ScriptPlayer player(events);
    Vec2 where(300, 200);
    int shownFrom = 4;
    // Reports the node as absent before frame 4, so the tap written for frame 1 has to be held
    // back until there is something to aim at.
    auto locate = [&](const std::string& name, Vec2& at, int frame) {
        if (name != "Button" || frame < shownFrom) return false;
        at = where;
        return true;
    };
    for (int frame = 1; frame <= 7; ++frame) {
        // The player passes only a name and a point to fill in, so this wrapper adds the current
        // frame.
        player.deliver(frame, *h.GetView(),
                       [&](const std::string& n, Vec2& at) { return locate(n, at, frame); });
        if (frame >= shownFrom)
            where = Vec2(320, 210); // it moves after the press: the lift goes where it went
        h.Step(1);
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(l);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, 'd');
    EXPECT_NEAR(seen[0].at.x, 300, 1.f);
    EXPECT_NEAR(seen[0].at.y, 200, 1.f);
    EXPECT_EQ(seen[1].what, 'u');
    // The node has moved to 320 by the time of the lift, yet the lift is expected at 300, where
    // the press landed. The position is taken once for the whole tap.
    EXPECT_NEAR(seen[1].at.x, 300, 1.f);
    EXPECT_TRUE(player.done());
}
