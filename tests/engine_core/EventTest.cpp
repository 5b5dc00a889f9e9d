/*
 * Feeds touches, keys, mouse presses and custom events into the view and the dispatcher and checks
 * which listener callbacks run, in what order and with what values. Touches enter either through
 * injectTouch in design coordinates or through the handle calls in frame pixels; the view swaps
 * the host's finger number for a small id, and the dispatcher offers the touch to listeners by
 * ascending priority. Callbacks write to a log or to locals, which are read right after the input
 * call, so delivery has to happen inside that call and not on a later frame.
 */
#include <chrono>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

using namespace engine;

namespace {
// The log is shared by all listeners of a test, so one comparison checks both who was called and
// the order across listeners.
class EventTest : public EngineTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // Makes a listener that logs its name, the phase and the touch id. The callbacks copy name and
    // claims but also hold this, so they may outlive the call but not the fixture. The returned
    // pointer carries no reference for the caller to release.
    EventListenerTouchOneByOne* touchListener(const std::string& name, int priority, bool claims,
                                              bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The returned flag is the claim: only a listener that answers true gets this touch's
        // moves and its end or cancel.
        l->onTouchBegan = [this, name, claims](Touch* t, Event*) {
            log.push_back(name + " began " + std::to_string(t->getID()));
            return claims;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + " moved " + std::to_string(t->getID()));
        };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + " ended " + std::to_string(t->getID()));
        };
        l->onTouchCancelled = [this, name](Touch* t, Event*) {
            log.push_back(name + " cancelled " + std::to_string(t->getID()));
        };
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dispatcher()->addEventListenerWithFixedPriority(l, priority));
        return l;
    }
    std::vector<std::string> log;
};
} // namespace

// The listeners are registered in the reverse of their priorities, so the logged order can't come
// from registration. At 50 "decline" sees the begin and refuses it, at 100 "early" claims and
// swallows it, and "late" at 200 hears nothing. Host finger 7 is logged as id 0.
TEST_F(EventTest, TouchesGoByPriorityAndOnlyClaimersSeeTheRest)
{
    touchListener("late", 200, true, false);
    touchListener("early", 100, true, true);
    touchListener("decline", 50, false, false);
    view->injectTouch(EventTouch::EventCode::BEGAN, 7, Vec2(10, 20));
    view->injectTouch(EventTouch::EventCode::MOVED, 7, Vec2(15, 20));
    view->injectTouch(EventTouch::EventCode::ENDED, 7, Vec2(15, 25));
    view->injectTouch(EventTouch::EventCode::MOVED, 7, Vec2(15, 25)); // after the end: nobody
    EXPECT_EQ(log, (std::vector<std::string>{"decline began 0", "early began 0", "early moved 0",
                                             "early ended 0"}));
}

// Finger 1001 gets id 0 and 1002 gets id 1. Cancelling 1001 frees 0, which 1003 takes while 1002
// still holds 1, so two touches remain active.
TEST_F(EventTest, NonSwallowingClaimersShareAndIdsAreSmallAndReused)
{
    touchListener("a", 10, true, false);
    touchListener("b", 20, true, false);
    view->injectTouch(EventTouch::EventCode::BEGAN, 1001, Vec2(0, 0));
    view->injectTouch(EventTouch::EventCode::BEGAN, 1002, Vec2(0, 0));
    view->injectTouch(EventTouch::EventCode::CANCELLED, 1001, Vec2(0, 0));
    view->injectTouch(EventTouch::EventCode::BEGAN, 1003, Vec2(0, 0)); // reuses id 0
    EXPECT_EQ(log, (std::vector<std::string>{"a began 0", "b began 0", "a began 1", "b began 1",
                                             "a cancelled 0", "b cancelled 0", "a began 0", "b began 0"}));
    EXPECT_EQ(view->getActiveTouchCount(), 2u);
}

// Begins 0 to 15 take ids 0 to 15. Begin 16 finds all ids in use, so finger 0 is cancelled and its
// id 0 goes to the new finger, and so on round the ring: begin i gets id i % 16, and 5000 begins
// cause 4984 cancels.
TEST_F(EventTest, HeldTouchesAreBoundedAndGetTheLowestFreeIds)
{
    std::vector<int> began, cancelled;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getID());
        return true;
    };
    l->onTouchCancelled = [&](Touch* t, Event*) { cancelled.push_back(t->getID()); };
    ASSERT_TRUE(dispatcher()->addEventListenerWithFixedPriority(l, 1));
    // Input whose ends are lost: every begin holds one more finger, for ever. No screen
    // reports more than 16, so the finger down longest is cancelled to make room.
    const int kBegins = 5000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBegins; ++i)
        view->injectTouch(EventTouch::EventCode::BEGAN, 100000 + i, Vec2(0, 0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(view->getActiveTouchCount(), 16u);
    // The listener's own claims have to shrink with the cancels too, not just the view's table.
    EXPECT_EQ(l->getClaimedTouches().size(), 16u);
    // The sizes are fatal checks because the loops below index both vectors up to these counts.
    ASSERT_EQ(began.size(), size_t(kBegins));
    ASSERT_EQ(cancelled.size(), size_t(kBegins - 16));
    for (int i = 0; i < kBegins; ++i)
        ASSERT_EQ(began[i], i % 16) << i; // the id of the finger cancelled just before
    for (int i = 0; i < kBegins - 16; ++i)
        ASSERT_EQ(cancelled[i], i % 16) << i;
    // An end of a cancelled finger is ignored; a held one's frees its id for the next finger.
    view->injectTouch(EventTouch::EventCode::ENDED, 100000, Vec2(0, 0));
    // Finger 100000 was cancelled at the 17th begin, so its late end must not free an id that now
    // belongs to another finger.
    EXPECT_EQ(view->getActiveTouchCount(), 16u);
    // The held fingers are begins 4984 to 4999. Begin 4995 has id 4995 % 16 = 3, so 3 is the only
    // free id once it ends.
    const int held = 100000 + kBegins - 5; // down 12th of the 16 held
    view->injectTouch(EventTouch::EventCode::ENDED, held, Vec2(0, 0));
    began.clear();
    cancelled.clear();
    // With 15 fingers held there is room again, so this begin takes id 3 and cancels nobody.
    view->injectTouch(EventTouch::EventCode::BEGAN, 1, Vec2(0, 0));
    EXPECT_EQ(began, std::vector<int>{(kBegins - 5) % 16});
    EXPECT_TRUE(cancelled.empty());

    // All up: the next finger is 0 again, the one after 1.
    for (int i = 0; i < kBegins; ++i)
        view->injectTouch(EventTouch::EventCode::CANCELLED, 100000 + i, Vec2(0, 0));
    // Finger 1 lies outside the range the loop cancelled and needs its own end before the count
    // can reach 0.
    view->injectTouch(EventTouch::EventCode::ENDED, 1, Vec2(0, 0));
    EXPECT_EQ(view->getActiveTouchCount(), 0u);
    began.clear();
    view->injectTouch(EventTouch::EventCode::BEGAN, 1, Vec2(0, 0));
    view->injectTouch(EventTouch::EventCode::BEGAN, 2, Vec2(0, 0));
    EXPECT_EQ(began, (std::vector<int>{0, 1}));
}

// The end arrives while "a" is disabled: its callback stays silent, yet the claim must go. A claim
// left behind would still be listed once "a" is enabled again, while the next finger reuses the
// same id 0. The log therefore holds two begins but only the second touch's end.
TEST_F(EventTest, TouchEndingWhileItsClaimerIsDisabledIsForgotten)
{
    auto* a = touchListener("a", 10, true, false);
    view->injectTouch(EventTouch::EventCode::BEGAN, 1, Vec2());
    a->setEnabled(false);
    view->injectTouch(EventTouch::EventCode::ENDED, 1, Vec2());
    a->setEnabled(true);
    EXPECT_TRUE(a->getClaimedTouches().empty());
    view->injectTouch(EventTouch::EventCode::BEGAN, 2, Vec2());
    view->injectTouch(EventTouch::EventCode::ENDED, 2, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a began 0", "a began 0", "a ended 0"}));
}

// Priority 0 is refused and a negative one accepted. A listener that is already registered is
// refused even under a different priority, so the count stays at 1.
TEST_F(EventTest, PriorityZeroAndDoubleRegistrationRefused)
{
    auto* l = EventListenerTouchOneByOne::create();
    EXPECT_FALSE(dispatcher()->addEventListenerWithFixedPriority(l, 0));
    EXPECT_TRUE(dispatcher()->addEventListenerWithFixedPriority(l, -5));
    EXPECT_FALSE(dispatcher()->addEventListenerWithFixedPriority(l, 3));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

// At half scale one pixel is two design units, and y is flipped against the height of 640. Pixel
// (10, 20) becomes (20, 640 - 40) = (20, 600) and (20, 10) becomes (40, 620), which makes the
// delta (20, 20). The mouse takes the same mapping: (284, 160) is the centre, (568, 320).
TEST_F(EventTest, HostPixelsBecomeDesignCoordinatesWithYUp)
{
    view->setFrameSize(568, 320); // half scale
    Vec2 began, moved, delta;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        moved = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    intptr_t id = 0;
    float x = 10, y = 20;
    // The pixel entry points take a count and parallel arrays; for one finger the addresses of
    // three locals will do.
    view->handleTouchesBegin(1, &id, &x, &y);
    x = 20;
    y = 10;
    view->handleTouchesMove(1, &id, &x, &y);
    EXPECT_EQ(began, Vec2(20, 600));
    EXPECT_EQ(moved, Vec2(40, 620));
    EXPECT_EQ(delta, Vec2(20, 20));

    Vec2 mouseAt;
    // Starts at a value the test never sends, so a callback that didn't run can't pass for button
    // 1.
    int button = -5;
    auto* m = EventListenerMouse::create();
    m->onMouseDown = [&](EventMouse* e) {
        mouseAt = e->getLocation();
        button = e->getMouseButton();
    };
    dispatcher()->addEventListenerWithFixedPriority(m, 1);
    view->handleMouseDown(1, 284, 160);
    EXPECT_EQ(mouseAt, Vec2(568, 320));
    EXPECT_EQ(button, 1);
}

// A host's single touch: the recorder sees it, and through the pixel mapping it lands where the
// pixel entry points put it, to the bit.
TEST_F(EventTest, InjectedTouchIsObservedAndMatchesThePixelPath)
{
    view->setFrameSize(1136, 640); // a scale that does not round-trip every float exactly
    std::vector<Vec2> seen, observed;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    // The observer reports positions in design coordinates as well, so its list can be compared
    // directly with the listener's.
    View::InputObserver observer;
    observer.onTouch = [&](EventTouch::EventCode, intptr_t, const Vec2& at) { observed.push_back(at); };
    view->setInputObserver(observer);

    const Vec2 aim(637.f, 288.45f);
    const Vec2 px = view->designToPixel(aim);
    intptr_t id = 3;
    float x = px.x, y = px.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    // injectTouch takes design coordinates, so the aim makes the trip to pixels and back first and
    // picks up the same float rounding as the touches sent as px.
    view->injectTouch(EventTouch::EventCode::BEGAN, 3, view->throughPixels(aim));
    view->injectTouch(EventTouch::EventCode::ENDED, 3, view->throughPixels(aim));
    // The observer's callback refers to the local vector, so it is taken off before that goes out
    // of scope.
    view->setInputObserver({});
    ASSERT_EQ(seen.size(), 4u);
    ASSERT_EQ(observed.size(), 4u);
    // Entries 0 and 1 came by the pixel path, 2 and 3 by injection; all four must agree.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i], seen[0]) << i;
        EXPECT_EQ(observed[i], seen[i]) << i;
    }
}

// The first callback removes its own listener while it is running, and also one whose turn in the
// same dispatch is still to come. Neither may be called again, although both were registered when
// the touch began.
TEST_F(EventTest, RemovingListenersDuringDispatchIsSafe)
{
    // Declared ahead of the callback, which captures it by reference and reads it only at
    // dispatch, after it has been filled in below.
    EventListenerTouchOneByOne* second = nullptr;
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        dispatcher()->removeEventListener(first);
        dispatcher()->removeEventListener(second);
        // The touch is declined, so nothing but the removal keeps "second" from being offered it.
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    second = touchListener("second", 2, true, false);
    view->injectTouch(EventTouch::EventCode::BEGAN, 1, Vec2());
    step(0.f); // the listeners were only held by the dispatcher: now gone
    view->injectTouch(EventTouch::EventCode::BEGAN, 2, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventTest, KeyboardMouseAndCustomEvents)
{
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](KeyCode c, Event*) {
        log.push_back(c == KeyCode::KEY_BACK ? "back down" : "other");
    };
    k->onKeyReleased = [&](KeyCode c, Event*) {
        log.push_back(c == KeyCode::KEY_BACK ? "back up" : "other");
    };
    dispatcher()->addEventListenerWithFixedPriority(k, 100);
    view->handleKey(KeyCode::KEY_BACK, true);
    view->handleKey(KeyCode::KEY_BACK, false);

    // The payload travels as an untyped pointer, so the listener must cast it back to the type
    // that was sent. It needs to live only as long as the dispatch call.
    int payload = 42;
    dispatcher()->addCustomEventListener("ping", [&](EventCustom* e) {
        log.push_back(e->getEventName() + " " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    // Custom events are matched by name: a "ping" that reached this listener would put "wrong" in
    // the log.
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { log.push_back("wrong"); });
    dispatcher()->dispatchCustomEvent("ping", &payload);
    dispatcher()->removeCustomEventListeners("ping");
    // Removed by name just before, so this second ping adds nothing.
    dispatcher()->dispatchCustomEvent("ping", &payload);

    // A key pressed while the dispatcher is disabled is dropped, not queued: enabling it again
    // must not add another "back down".
    dispatcher()->setEnabled(false);
    view->handleKey(KeyCode::KEY_BACK, true);
    dispatcher()->setEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"back down", "back up", "ping 42"}));
}
