/*
 * Checks tweens and node helpers by stepping frames and reading the node's transform, opacity and
 * running actions. Tweens described by arguments go through a component that starts when its node
 * enters the running scene, whereas the YmTween, TweenShake and YmUtils calls act directly on a
 * node already there. The fixture therefore shows a scene first, and expected values are worked
 * out at 45 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "framework/TweenShake.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmTween.h"
#include "framework/YmTweenComponent.h"
#include "framework/YmUtils.h"
#include "support/Harness.h"

using engine::Node;
using engine::Vec2;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // The step after loadScene makes the new scene the running one; actions on a node advance only
    // while it is in a running scene.
    void SetUp() override
    {
        YmScene* scene = YmEngine::getInstance()->createComponentScene(nullptr);
        node = Node::create();
        scene->mMainLayer->addChild(node);
        YmEngine::getInstance()->loadScene(scene);
        h.Step();
    }
    // A fresh node carrying a tween component with these arguments, entering
    // the running scene (as a node read from a scene file would).
    void AddTween(const char* type, float duration, const char* style, engine::Value from, engine::Value to)
    {
        YmTweenComponent* t = YmTweenComponent::create();
        // The arguments are filled in before the node joins the scene, because the component reads
        // them when it starts.
        t->mArgs = {{"tweenType", engine::Value(type)},
                    {"duration", engine::Value(duration)},
                    {"tweenStyle", engine::Value(style)},
                    {"from", from},
                    {"to", to}};
        // Repoints the fixture's node, so later checks look at the newest one; earlier nodes stay
        // in the layer.
        node = Node::create();
        node->addComponent(t);
        YmEngine::getInstance()->getCurrentScene()->mMainLayer->addChild(node);
    }
    // Converts seconds to whole frames at 45 a second: 0.6 s becomes 27 frames.
    void Seconds(float s) { h.Step(static_cast<int>(std::lround(s * 45))); }
    kftest::Harness h;
    Node* node = nullptr;
};

TEST_F(TweenTest, LoopingFullTurnSpinsAtConstantSpeed)
{
    AddTween("TweenRotation", 2.f, "Loop", engine::Value(0), engine::Value(360));
    h.Step(); // Start runs and the tween begins
    float last = node->getRotation();
    for (int frame = 0; frame < 45 * 5; ++frame) {
        h.Step();
        float now = node->getRotation();
        // Adding 720 keeps the remainder positive across the wrap: from 356 to 0 it is (0 - 356 +
        // 720) mod 360 = 4, the same as any other frame.
        float delta = std::fmod(now - last + 720.f, 360.f);
        ASSERT_NEAR(delta, 4.f, 0.05f) << "frame " << frame; // 180 degrees a second, clockwise
        last = now;
    }
}

TEST_F(TweenTest, RotationWithHalfDifferenceMiddleTarget)
{
    // The tween has two legs of 1 s each. The middle target is half the difference, (30 - 10) / 2
    // = 10, which equals the start, so the first leg stands still and the second turns from 10 to
    // 30. The check at 1.5 s is halfway through that second leg, hence 20.
    AddTween("TweenRotation", 2.f, "Once", engine::Value(10), engine::Value(30));
    h.Step(2); // Start runs in the first frame, the action's first step in the next
    EXPECT_NEAR(node->getRotation(), 10.f, 0.01f);
    Seconds(0.9f);
    EXPECT_NEAR(node->getRotation(), 10.f, 0.01f); // turning "to 10": no motion
    Seconds(0.6f);
    EXPECT_NEAR(node->getRotation(), 20.f, 1.f);
    Seconds(1.f);
    EXPECT_NEAR(node->getRotation(), 30.f, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u); // ran once
}

TEST_F(TweenTest, PositionPingPongAndUnsupportedStyles)
{
    // TweenPosition makes no action for the Loop style, so the node stays at the origin and is not
    // even moved to "from".
    AddTween("TweenPosition", 1.f, "Loop", engine::Value("{10,10}"), engine::Value("{50,10}"));
    h.Step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    AddTween("TweenPosition", 1.f, "PingPong", engine::Value("{10,10}"), engine::Value("{50,10}"));
    h.Step();
    EXPECT_NEAR(node->getPositionX(), 10.f, 1.f);
    Seconds(1.f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1.f);
    Seconds(1.f);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1.f); // a round trip takes two durations
    // Half of the next outward leg: 10 + 40 * 0.5 = 30.
    Seconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1.f);

    // An unknown tween type is ignored in the same way: no action starts.
    AddTween("Wobble", 1.f, "PingPong", engine::Value("{0,0}"), engine::Value("{9,9}"));
    h.Step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TweenTest, ScaleHelpersAbsoluteAndRelative)
{
    node->setScale(2.f, 1.f);
    // These factors multiply the current scale: 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down.
    YmTween::scaleTo(node, 0.5f, 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    node->setScale(4.f);
    YmTween::scaleTo(node, 0.5f, 0.25f); // a dialog dropped in from scale 4 lands at 1
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);

    node->setScale(2.f);
    // Both targets are relative to the scale at the call: up to 2 * 1.2 = 2.4, then back to 2 * 1
    // = 2. The 20 frames below last about 0.44 s, longer than the two legs of 0.25 s together.
    YmTween::scaleToExt(node, 0.15f, 1.2f, 0.1f, 1.f, false); // pop-in
    float peak = 0.f;
    for (int i = 0; i < 20; ++i) {
        h.Step();
        peak = std::max(peak, node->getScaleX());
    }
    EXPECT_NEAR(peak, 2.4f, 0.05f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);

    // The overload that takes a Size is absolute: the node ends at 3 and 0.5, not at multiples of
    // its scale of 2.
    YmTween::scaleTo(node, 0.2f, engine::Size(3.f, 0.5f));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

TEST_F(TweenTest, FadeAndMoveHelpers)
{
    YmTween::fadeTo(node, 0.1f, 300.f); // low 8 bits of 300
    Seconds(0.2f);
    EXPECT_EQ(node->getOpacity(), 44);
    // Two fades in a row, to 255 and then to 0; 0.3 s covers both.
    YmTween::fadeToExt(node, 0.1f, 255.f, 0.1f, 0.f);
    Seconds(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);

    // The move takes 0.2 s after a wait of 0.5 s. At 0.4 s the node has not moved, and at 0.8 s it
    // has arrived.
    YmTween::moveToDelay(node, 0.2f, Vec2(100, 0), 0.5f);
    Seconds(0.4f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    Seconds(0.4f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    YmTween::rotateTo(node, 0.2f, 350.f); // shorter arc: backwards through 0
    h.Step(4);
    EXPECT_LT(node->getRotation(), 0.f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsAtTheStart)
{
    node->setPosition(100, 200);
    node->runAction(TweenShake::create(1.f, 10.f));
    float maxOff = 0.f;
    // Stops one frame short of the full second, so the offset is read while the shake runs; the
    // three steps after the loop carry it past its end.
    for (int i = 0; i < 44; ++i) {
        h.Step();
        Vec2 off = node->getPosition() - Vec2(100, 200);
        ASSERT_LE(std::fabs(off.x), 10.f);
        ASSERT_LE(std::fabs(off.y), 10.f);
        maxOff = std::max(maxOff, std::fabs(off.x));
    }
    EXPECT_GT(maxOff, 2.f); // it did shake
    h.Step(3);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));

    // A vertical strength of 0 must leave y untouched. Only 30 frames of the 5 s run, so
    // stopAllActions interrupts a live shake.
    node->runAction(TweenShake::createWithStrength(5.f, 30.f, 0.f));
    h.Step(30);
    EXPECT_EQ(node->getPositionY(), 200.f);
    node->stopAllActions(); // removed early: back at the start too
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
}

TEST_F(TweenTest, InvokeWaitsWhilePausedAndDiesWithTheActions)
{
    int calls = 0;
    Node* child = Node::create();
    node->addChild(child);
    YmUtils::Invoke(child, 0.5f, [&calls]() { ++calls; });
    YmUtils::PauseNode(node, true); // pauses the child too
    // Twice the delay passes while paused, so a timer that ignored the pause would have fired by
    // now.
    Seconds(1.f);
    EXPECT_EQ(calls, 0);
    YmUtils::PauseNode(node, false);
    Seconds(0.6f);
    EXPECT_EQ(calls, 1);
    YmUtils::Invoke(child, 0.2f, [&calls]() { ++calls; });
    // The pending call is an action on the child, so stopping the child's actions cancels it and
    // the count stays at 1.
    child->stopAllActions();
    Seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

} // namespace
