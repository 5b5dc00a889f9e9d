// The window's events as the game must see them: the mouse is finger 0, real
// fingers are separate touches, Escape is the back key, F11 and Alt+Enter are
// the window's, and losing focus or being minimised takes the game's own
// background path (the frame loop stops, the music pauses) until it comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/runner/WindowEvents.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/View.h"
#include "framework/YmAutoScale.h"
#include "game/AppDelegate.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// One record for each touch callback, in order of arrival. The position is the touch's location in
// design units, not window pixels.
struct Seen {
    char what; ///< d(own) m(ove) u(p) c(ancel)
    int id;
    Vec2 at;
};

// Counts the pause and resume calls that reach the audio backend, so a background path taken twice
// or not at all shows in the numbers.
class CountingAudio : public NullAudioBackend {
public:
    void pauseAll() override { ++paused; }
    void resumeAll() override { ++resumed; }
    int paused = 0, resumed = 0;
};

// Puts a WindowInput between hand-made SDL events and the real dispatcher. A test sends an event,
// the input turns it into touches, keys or a returned action, and the listeners log what the game
// would receive in mSeen and mKeys. No frames run by themselves here, so a test calls frameDone
// where the order of frames matters.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kftest::HarnessOptions o;
        o.frame = Size(1136, 640);
        mHarness = std::make_unique<kftest::Harness>(o);
        // The game's own layout: width 1024, height following the frame it started with.
        YmAutoScale::ScaleScreen(FixWidth, 1024, 768);
        auto audio = std::make_unique<CountingAudio>();
        // Kept before ownership moves to the engine. It is valid only while this backend stays
        // installed, which TearDown ends.
        mAudio = audio.get();
        AudioEngine::getInstance()->setBackend(std::move(audio));
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            // Recorded first and then claimed by returning true, so that this listener also gets
            // the moves and the end or cancel of the touch.
            mSeen.push_back({'d', t->getID(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            mSeen.push_back({'m', t->getID(), t->getLocation()});
        };
        touches->onTouchEnded = [this](Touch* t, Event*) {
            mSeen.push_back({'u', t->getID(), t->getLocation()});
        };
        touches->onTouchCancelled = [this](Touch* t, Event*) {
            mSeen.push_back({'c', t->getID(), t->getLocation()});
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { mKeys.push_back("+" + name(k)); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { mKeys.push_back("-" + name(k)); };
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        d->addEventListenerWithFixedPriority(touches, 1);
        d->addEventListenerWithFixedPriority(keys, 1);
        mInput = std::make_unique<host::WindowInput>(mApp, *mHarness->GetView());
    }
    // The input goes first because it was built on the view the harness provides. The director is
    // started again because a test may end in the background, as the tap test does, and the next
    // one needs it running.
    void TearDown() override
    {
        mInput.reset();
        AudioEngine::getInstance()->setBackend(nullptr);
        Director::getInstance()->startAnimation();
        mHarness.reset();
    }

    // Unexpected keys become "other" instead of being dropped, so they still make the comparison
    // with the expected list fail.
    static std::string name(KeyCode k)
    {
        return k == KeyCode::KEY_BACK    ? "back"
               : k == KeyCode::KEY_ENTER ? "enter"
               : k == KeyCode::KEY_M     ? "m"
                                         : "other";
    }
    host::WindowAction send(const SDL_Event& e) { return mInput->handle(e); }
    // SDL_Event is a union, so motion and button events must be filled in through their own
    // members. The last argument is the device, which lets a test imitate a mouse event that SDL
    // made from a finger.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, unlike
    // the mouse's whole points.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }

    // Members are destroyed in reverse order, so the app and harness declared here outlive the
    // input that was constructed with them.
    std::unique_ptr<kftest::Harness> mHarness;
    AppDelegate mApp; // the game's own background path, not a stand-in
    CountingAudio* mAudio = nullptr;
    std::unique_ptr<host::WindowInput> mInput;
    std::vector<Seen> mSeen;
    std::vector<std::string> mKeys;
};

} // namespace

TEST_F(WindowEventsTest, TheMouseIsFingerZeroAtDesignCoordinates)
{
    // The middle of the 1136x640 frame: 568 x 1024 / 1136 = 512 across, and 320 x 1024 / 1136,
    // about 288.45, up.
    send(mouse(SDL_MOUSEBUTTONDOWN, 568, 320));
    // Without this call the release would be held back until the frame ends, as the tap test below
    // shows.
    mInput->frameDone(); // the host runs a frame between the press and the release
    send(mouse(SDL_MOUSEMOTION, 600, 300));
    send(mouse(SDL_MOUSEBUTTONUP, 600, 300));
    ASSERT_EQ(mSeen.size(), 3u);
    EXPECT_EQ(mSeen[0].what, 'd');
    EXPECT_EQ(mSeen[1].what, 'm');
    EXPECT_EQ(mSeen[2].what, 'u');
    for (const Seen& s : mSeen)
        EXPECT_EQ(s.id, 0);
    // 1136 pixels show 1024 design units; y grows upwards.
    EXPECT_NEAR(mSeen[0].at.x, 512.f, 0.01f);
    EXPECT_NEAR(mSeen[0].at.y, (640.f - 320.f) * 1024.f / 1136.f, 0.01f);
    // The right button and mouse events SDL made up from a finger are not touches.
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // The finger behind such an event is reported by its own finger events, so taking this one as
    // well would make two touches out of one.
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(mSeen.size(), 3u);
    // A window twice as dense as its points: mouse points become pixels.
    mInput->setPointScale(2.f, 2.f);
    // Point 284 at scale 2 is pixel 568, so it must land on the same design x, 512, as the first
    // press.
    send(mouse(SDL_MOUSEBUTTONDOWN, 284, 160));
    ASSERT_EQ(mSeen.size(), 4u);
    EXPECT_NEAR(mSeen[3].at.x, 512.f, 0.01f);
}

TEST_F(WindowEventsTest, RealFingersAreSeparateTouches)
{
    // 5 and 9 are SDL's identifiers. The test does not expect them to be passed on, only that the
    // two touches get different ids and keep them.
    send(finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
    EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 2u);
    mInput->frameDone();
    send(finger(SDL_FINGERMOTION, 9, 0.8f, 0.25f));
    send(finger(SDL_FINGERUP, 5, 0.25f, 0.5f));
    send(finger(SDL_FINGERUP, 9, 0.8f, 0.25f));
    EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 0u);
    // Two presses, one move and two releases.
    ASSERT_EQ(mSeen.size(), 5u);
    EXPECT_NE(mSeen[0].id, mSeen[1].id);
    EXPECT_EQ(mSeen[2].what, 'm');
    EXPECT_EQ(mSeen[2].id, mSeen[1].id); // the move belongs to the second finger
    EXPECT_NEAR(mSeen[0].at.x, 256.f, 0.01f);
    EXPECT_NEAR(mSeen[2].at.x, 1024.f * 0.8f, 0.01f);
    // A quarter down from the top is three quarters up: 480 pixels, or about 432.7 design units.
    EXPECT_NEAR(mSeen[2].at.y, 640.f * 0.75f * 1024.f / 1136.f, 0.01f);
    // A finger and the mouse at once: two touches as well.
    send(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
    // The finger above has SDL id 0 on purpose: it must not be taken for the mouse, which the game
    // knows as finger 0.
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 2u);
}

TEST_F(WindowEventsTest, ATapBetweenTwoFramesLastsOneFrame)
{
    // A touchpad's tap-to-click: press and release before any frame could see the press.
    struct Case {
        const char* what;
        SDL_Event down, up;
    };
    const Case cases[] = {
        {"mouse", mouse(SDL_MOUSEBUTTONDOWN, 300, 300), mouse(SDL_MOUSEBUTTONUP, 300, 300)},
        {"finger", finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSeen.clear();
        send(c.down);
        send(c.up);
        ASSERT_EQ(mSeen.size(), 1u); // down only: the next frame sees it held
        // The view still counts the touch as active, so game code that polls for a held touch
        // during the frame finds it.
        EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 1u);
        // The end of the frame is what delivers the held release.
        mInput->frameDone();
        ASSERT_EQ(mSeen.size(), 2u);
        EXPECT_EQ(mSeen[1].what, 'u');
        EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 0u);
        // Pressed again before that frame: the held release goes first, then the new press.
        send(c.down);
        send(c.up);
        send(c.down);
        // Two earlier entries plus three new ones. Without delivering the held release first, two
        // presses would follow each other on one touch.
        ASSERT_EQ(mSeen.size(), 5u);
        EXPECT_EQ(std::string({mSeen[2].what, mSeen[3].what, mSeen[4].what}), "dud");
        // Ends the frame before letting go, so this release goes out at once and the next case
        // starts with no touch left over.
        mInput->frameDone();
        send(c.up);
        EXPECT_EQ(mSeen.back().what, 'u');
        EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 0u);
    }
    // Going to the background delivers a held release rather than cancelling the touch.
    mSeen.clear();
    send(mouse(SDL_MOUSEBUTTONDOWN, 300, 300));
    send(mouse(SDL_MOUSEBUTTONUP, 300, 300));
    // No frame ends between the release and this event, so the release is still waiting when the
    // window loses focus. The touch has really ended, and a cancel would lose the tap.
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(mSeen.size(), 2u);
    EXPECT_EQ(mSeen[1].what, 'u');
}

TEST_F(WindowEventsTest, KeysAreTheBackKeyAndTheWindowsOwn)
{
    // Holds the action expected from the press and the game keys expected from press and release
    // together. An empty list means the game must see neither half.
    struct Case {
        const char* what;
        SDL_Keycode sym;
        Uint16 mod;
        Uint8 repeat;
        host::WindowAction action;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, KMOD_NONE, 0, host::WindowAction::None, {"+back", "-back"}},
        {"Android back", SDLK_AC_BACK, KMOD_NONE, 0, host::WindowAction::None, {"+back", "-back"}},
        {"held Escape repeating", SDLK_ESCAPE, KMOD_NONE, 1, host::WindowAction::None, {}},
        {"Enter", SDLK_RETURN, KMOD_NONE, 0, host::WindowAction::None, {"+enter", "-enter"}},
        {"M", SDLK_m, KMOD_NONE, 0, host::WindowAction::None, {"+m", "-m"}},
        {"Ctrl+M is the desktop's", SDLK_m, KMOD_LCTRL, 0, host::WindowAction::None, {}},
        {"F11", SDLK_F11, KMOD_NONE, 0, host::WindowAction::ToggleFullscreen, {}},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, host::WindowAction::ToggleFullscreen, {}},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, host::WindowAction::ToggleFullscreen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mKeys.clear();
        EXPECT_EQ(send(key(SDL_KEYDOWN, c.sym, c.mod, c.repeat)), c.action);
        // The release must not ask for an action again; otherwise one F11 would switch to
        // fullscreen and straight back.
        EXPECT_EQ(send(key(SDL_KEYUP, c.sym, c.mod, c.repeat)), host::WindowAction::None);
        EXPECT_EQ(mKeys, c.keys);
    }
}

TEST_F(WindowEventsTest, LosingTheWindowTakesTheGamesBackgroundPath)
{
    Director* director = Director::getInstance();
    struct Case {
        const char* what;
        Uint8 away, back;
    };
    const Case cases[] = {
        {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    // The audio counters run on through the cases, so after the first, second and third both must
    // read 1, 2 and 3.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100)); // a finger held when the window goes
        ASSERT_TRUE(director->isAnimating());
        send(window(c.away));
        // A desktop may report one departure through several events. A second pause here would put
        // the counter one ahead of the round.
        send(window(c.away)); // told twice: gone once
        EXPECT_FALSE(director->isAnimating());
        EXPECT_TRUE(mInput->inBackground());
        EXPECT_EQ(mAudio->paused, round);
        EXPECT_EQ(mHarness->GetView()->getActiveTouchCount(), 0u);
        ASSERT_FALSE(mSeen.empty());
        // This button was not released, so the touch is cancelled, unlike the finished tap in the
        // test above.
        EXPECT_EQ(mSeen.back().what, 'c');
        // One return event must be enough after two departures: the background is a state, not a
        // depth to be counted down.
        send(window(c.back));
        EXPECT_TRUE(director->isAnimating());
        EXPECT_FALSE(mInput->inBackground());
        EXPECT_EQ(mAudio->resumed, round);
    }
    // The phone's own lifecycle events take the same path.
    SDL_Event e{};
    // One event is reused with just its type changed; the rest stays zero. The window events
    // before it have been balanced, so the director is running at this point.
    e.type = SDL_APP_WILLENTERBACKGROUND;
    send(e);
    EXPECT_FALSE(director->isAnimating());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    send(e);
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(WindowEventsTest, TheWindowsOwnEventsReachTheLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), host::WindowAction::Quit);
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_SIZE_CHANGED)), host::WindowAction::Resized);
    // An exposed window has kept its size and needs its picture again, so the loop is told to
    // redraw, not to resize. A plain move, next, needs neither.
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_EXPOSED)), host::WindowAction::Redraw);
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_MOVED)), host::WindowAction::None);
}

TEST_F(WindowEventsTest, AResizedWindowKeepsTheDesignAndLetterboxesIt)
{
    View* view = mHarness->GetView();
    // Taken before any resize as the reference. Its height is about 576.9, from 640 x 1024 / 1136.
    const Size design = view->getDesignResolutionSize();
    ASSERT_NEAR(design.width, 1024.f, 0.01f);
    struct Case {
        float w, h;
    };
    // Wider, taller, nearly equal and exactly half the starting shape. At 1600x640 the picture
    // stays 1136 wide with bars of 232 at the sides; at 1136x900 it stays 640 high with bars of
    // 130 above and below.
    const Case cases[] = {{1600, 640}, {1136, 900}, {1920, 1080}, {568, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        view->setFrameSize(c.w, c.h);
        EXPECT_EQ(view->getDesignResolutionSize().width, design.width);
        EXPECT_EQ(view->getDesignResolutionSize().height, design.height);
        const Rect vp = view->getViewportRect();
        // The started aspect, as large as fits, centred.
        EXPECT_NEAR(vp.size.width / vp.size.height, 1136.f / 640.f, 0.01f);
        // At least one side has to fill the window, which is what makes the picture the largest
        // that fits. The half pixel allows for rounding.
        EXPECT_TRUE(std::fabs(vp.size.width - c.w) < 0.5f || std::fabs(vp.size.height - c.h) < 0.5f);
        // Equal bars on both sides mean that twice the origin plus the size gives the window: 2 x
        // 232 + 1136 = 1600.
        EXPECT_NEAR(vp.origin.x * 2 + vp.size.width, c.w, 0.5f);
        EXPECT_NEAR(vp.origin.y * 2 + vp.size.height, c.h, 0.5f);
        // The centre of the window is the centre of the design.
        const Vec2 centre = view->pixelToDesign(Vec2(c.w / 2, c.h / 2));
        // Touches use this same mapping from pixels to design units, so if it ignored the bars,
        // presses would land beside what is drawn.
        EXPECT_NEAR(centre.x, design.width / 2, 0.01f);
        EXPECT_NEAR(centre.y, design.height / 2, 0.01f);
    }
}
