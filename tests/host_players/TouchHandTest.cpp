// The one maker of the host players' touches: a held finger pressed, dragged
// and lifted; taps with a second finger that lift on the next frame, one at a
// time.
#include <gtest/gtest.h>

#include <string>

#include "TouchHand.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/View.h"
#include "support/Harness.h"

namespace {

TEST(TouchHand, HoldsDragsAndTapsAsAFingerWould)
{
    kftest::Harness h;
    std::string log;
    // Each finger's events, the held one "h", the tapping one "t" (told apart by the first to go down).
    int heldId = -1;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    auto name = [&](engine::Touch* t) { return t->getID() == heldId ? 'h' : 't'; };
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        if (heldId < 0) heldId = t->getID();
        log += std::string("D") + name(t) + " ";
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        log += std::string("M") + name(t) + " ";
    };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        log += std::string("U") + name(t) + " ";
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    engine::View& view = *h.GetView();

    host::TouchHand hand;
    hand.hold(view, engine::Vec2(400, 300));
    hand.hold(view, engine::Vec2(400, 300)); // the same place: no event
    hand.hold(view, engine::Vec2(450, 310));
    EXPECT_TRUE(hand.holding());
    EXPECT_TRUE(hand.tap(view, engine::Vec2(40, 40)));
    EXPECT_FALSE(hand.tap(view, engine::Vec2(60, 40))) << "one thumb: the first tap is still down";
    EXPECT_TRUE(hand.tapping());
    hand.beginFrame(view); // the next frame lifts the tap
    EXPECT_FALSE(hand.tapping());
    hand.beginFrame(view); // nothing more to lift
    hand.release(view);
    hand.release(view); // already up: no event
    EXPECT_FALSE(hand.holding());
    EXPECT_EQ(log, "Dh Mh Dt Ut Uh ");
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

} // namespace
