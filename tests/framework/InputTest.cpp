/*
 * Drives touch and mouse events through the harness, mostly into a level loaded from a fixture
 * file, and checks which messages its buttons send. An injected event updates the input state at
 * once, but buttons act on it during a frame, so a press and its release need a step between them.
 * FixtureReceiver listens on the scene's bus and writes each message it handles to one shared
 * list, which tests compare or count. Later tests deal with a screen being covered and shown
 * again, a button leaving in mid-press, and a button whose message closes the dialog that holds
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "engine/app/Director.h"
#include "engine/input/Event.h"
#include "engine/platform/View.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/scene/Node.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmButtonScale.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmInput.h"
#include "framework/YmScene.h"
#include "game/RegAllComponents.h"
#include "support/Harness.h"

using engine::Node;
using engine::Vec2;

namespace {

std::vector<std::string> gReceived;

// The screen's manager in the fixture file: listens and records what buttons send.
class FixtureReceiver : public YmComponent {
public:
    YM_CREATE_FUNC(FixtureReceiver)
    bool init() override
    {
        // The seven names share one handler, whose arguments do not include the message name; the
        // entry is therefore just "own@" and the node.
        for (const char* m : {"OnStartGame", "OnHold", "Low", "High", "First", "Second", "Lost"})
            BindMessage(m, &FixtureReceiver::OnOwn);
        BindMessage("YmButtonMessage", &FixtureReceiver::OnYmButtonMessage);
        return true;
    }
    void OnOwnerEnter() override { ListenMessage(); }
    void OnOwnerExit() override { UnListenMessage(); }
    void OnOwn(va_list args)
    {
        Node* button = va_arg(args, Node*);
        gReceived.push_back("own@" + button->getName());
    }
    void OnYmButtonMessage(va_list args)
    {
        // va_arg must read the types in the order they were sent, name first and then node. Any
        // other order is undefined behaviour.
        const char* name = va_arg(args, const char*);
        Node* button = va_arg(args, Node*);
        gReceived.push_back(std::string(name) + "@" + button->getName());
    }
};

kftest::HarnessOptions FixtureTree()
{
    kftest::HarnessOptions opt;
    opt.resourceRoot = kftest::Harness::FixtureDir("framework");
    opt.searchPaths = {"res"};
    return opt;
}

// Design positions of the fixture's nodes (the file's root sits at the window centre, 512 x 288).
const Vec2 kStart(60, 536);
// Offsets from that centre: kHold is 612 - 512 = 100 to the right, kZones 200 to the left,
// kEqualZones 300 to the right.
const Vec2 kHold(612, 288);
const Vec2 kZones(312, 288);
const Vec2 kEqualZones(812, 288);

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gReceived.clear();
        // Registration has to come before loadLevel, since the level's components are created by
        // name from the registry.
        RegAllComponents();
        YmEngine::getInstance()->addComponentFunc("FixtureReceiver",
                                                  []() -> YmComponent* { return FixtureReceiver::create(); });
        YmEngine::getInstance()->loadLevel("Jsons/Buttons.json");
        h.Step(2); // shown, and the input layer made by the first button update
        scene = YmEngine::getInstance()->getCurrentScene();
        // A missing level file gives an empty layer and no error, so this check is what stops the
        // test when the fixture did not load.
        ASSERT_NE(scene->findNode("//Btn_Start"), nullptr);
    }
    Node* Find(const std::string& name) { return scene->findNode("//" + name); }
    // The step gives the press a frame of its own; a down and an up in the same gap between frames
    // make no click.
    void Press(const Vec2& at)
    {
        h.TouchDown(at);
        h.Step();
    }
    void Release(const Vec2& at)
    {
        h.TouchMove(at);
        h.TouchUp(at);
        h.Step();
    }
    kftest::Harness h{FixtureTree()};
    YmScene* scene = nullptr;
};

TEST_F(InputTest, ClickSendsTheOwnMessageThenTheButtonMessage)
{
    Press(kStart);
    Release(kStart);
    EXPECT_EQ(gReceived, (std::vector<std::string>{"own@Btn_Start", "OnStartGame@Btn_Start"}));
}

TEST_F(InputTest, ClickSlopIsFourUnitsAfterTruncation)
{
    struct Case {
        float dx;
        bool clicks;
    };
    // The offset is cut to a whole number and compared with 4: 4.9 becomes 4 and still clicks, 5.0
    // stays 5 and does not, and -7 counts by its distance, 7.
    for (Case c : {Case{0.f, true}, Case{4.9f, true}, Case{5.0f, false}, Case{-7.f, false}}) {
        SCOPED_TRACE(c.dx);
        gReceived.clear();
        Press(kStart);
        h.Step();
        EXPECT_LT(Find("Btn_Start")->getScaleX(), 1.f); // pressed feedback under way
        Release(kStart + Vec2(c.dx, 0));
        EXPECT_EQ(gReceived.size(), c.clicks ? 2u : 0u);
        h.Step(10);
        EXPECT_FLOAT_EQ(Find("Btn_Start")->getScaleX(), 1.f); // restored either way
        EXPECT_FLOAT_EQ(Find("Btn_Start")->getScaleY(), 1.f);
    }
}

TEST_F(InputTest, PressedScaleIsReachedWhileHeld)
{
    Press(kStart);
    h.Step(10);
    EXPECT_FLOAT_EQ(Find("Btn_Start")->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(Find("Btn_Start")->getScaleY(), 0.8f);
}

// What counts is where the finger lifts, not the path it took, so leaving the button by hundreds
// of units on the way does no harm.
TEST_F(InputTest, DraggedOffAndBackStillClicks)
{
    Press(kStart);
    h.TouchMove(Vec2(400, 100));
    h.Step();
    h.TouchMove(kStart);
    h.Step();
    Release(kStart);
    EXPECT_EQ(gReceived.size(), 2u);
}

TEST_F(InputTest, TapWithinOneFrameGapDoesNotClick)
{
    h.TouchDown(kStart);
    h.TouchUp(kStart);
    YmInput* input = YmInput::getInstance();
    EXPECT_TRUE(input->getMouseButtonDown(0));
    EXPECT_TRUE(input->getMouseButtonUp(0));
    EXPECT_FALSE(input->getMouseButton(0));
    h.Step(2);
    EXPECT_TRUE(gReceived.empty());
    EXPECT_FALSE(input->getMouseButtonDown(0)); // seen by exactly one frame
}

TEST_F(InputTest, PressTriggerSendsOnDownAndNothingOnUp)
{
    Press(kHold);
    EXPECT_EQ(gReceived, (std::vector<std::string>{"own@Btn_Hold", "OnHold@Btn_Hold"}));
    Release(kHold);
    EXPECT_EQ(gReceived.size(), 2u);
}

TEST_F(InputTest, TopmostColliderByZOrderThenEntryOrder)
{
    // One of the overlapping zones answers, not both. At kZones the higher z wins; at kEqualZones,
    // where z is equal, the one that entered first does.
    Press(kZones);
    Release(kZones);
    Press(kEqualZones);
    Release(kEqualZones);
    EXPECT_EQ(gReceived, (std::vector<std::string>{"own@Zone_High", "High@Zone_High", "own@Zone_First",
                                                   "First@Zone_First"}));
    // The list itself: highest z first, equal z in joining order.
    std::vector<int> z;
    for (YmCollider* c : scene->getColliders())
        z.push_back(c->mZOrder);
    // Reverse iterators turn the ascending check into a descending one: z values 9, 5, 5 read
    // backwards are 5, 5, 9, which passes.
    EXPECT_TRUE(std::is_sorted(z.rbegin(), z.rend()));
}

TEST_F(InputTest, HiddenColliderStillBlocksButAnInactiveOneDoesNot)
{
    // Hiding the node leaves its collider in the search, so it still takes the press; mActive is
    // the switch that lets the press through to Zone_Low.
    Find("Zone_High")->setVisible(false);
    Press(kZones);
    Release(kZones);
    EXPECT_EQ(gReceived.front(), "own@Zone_High");
    gReceived.clear();
    static_cast<YmCollider*>(Find("Zone_High")->getComponent("YmCollider"))->mActive = false;
    Press(kZones);
    Release(kZones);
    EXPECT_EQ(gReceived.front(), "own@Zone_Low");
}

TEST_F(InputTest, SecondFingerNeverStartsAPressAndMissingTargetsDoNothing)
{
    h.TouchDown(Vec2(1000, 10), 1); // first finger far from any button
    h.Step();
    h.TouchDown(kStart, 2); // second finger on the button
    h.Step();
    h.TouchUp(kStart, 2);
    h.Step();
    EXPECT_TRUE(gReceived.empty());
    // Lift the first finger, or the next press would again be a second finger and prove nothing
    // about the missing target.
    h.TouchUp(Vec2(1000, 10), 1);
    h.Step();
    Press(Vec2(512, 88)); // "Orphan": its target does not exist
    Release(Vec2(512, 88));
    EXPECT_TRUE(gReceived.empty());
}

TEST_F(InputTest, TouchesAndPositionFollowTheFirstFinger)
{
    YmInput* input = YmInput::getInstance();
    h.TouchDown(Vec2(10, 20), 1);
    h.TouchDown(Vec2(30, 40), 2);
    EXPECT_EQ(input->getTouchCount(), 2);
    EXPECT_EQ(input->position, Vec2(10, 20));
    EXPECT_TRUE(input->getMouseButton(0));
    EXPECT_TRUE(input->getMouseButton(1));
    // When the first finger lifts, position passes to the one still down, so it goes from (10, 20)
    // to (30, 40) without any move.
    h.TouchUp(Vec2(10, 20), 1);
    EXPECT_EQ(input->position, Vec2(30, 40));
    h.TouchUp(Vec2(30, 40), 2);
    EXPECT_EQ(input->getTouchCount(), 0);
    EXPECT_EQ(input->position, Vec2(30, 40)); // kept after the last finger lifts
    EXPECT_FALSE(input->getMouseButton(7));
}

TEST_F(InputTest, EachSceneGetsItsOwnInputLayer)
{
    // Holding the old layer keeps its memory in use, so the new layer cannot land on the same
    // address and upset the comparison below.
    engine::RefPtr<YmInput> first(YmInput::getInstance());
    EXPECT_EQ(first->getName(), "YmInput");
    EXPECT_EQ(first->getTag(), 100);
    EXPECT_EQ(first->getParent(), engine::Director::getInstance()->getRunningScene());
    YmEngine::getInstance()->loadLevel("Jsons/Buttons.json");
    h.Step(2);
    EXPECT_NE(YmInput::getInstance(), first.get());
    EXPECT_EQ(YmInput::getInstance()->getParent(), engine::Director::getInstance()->getRunningScene());
    gReceived.clear();
    Press(kStart);
    Release(kStart);
    EXPECT_EQ(gReceived.size(), 2u); // the new screen's buttons work
}

} // namespace

namespace {

TEST_F(InputTest, FixtureScreenDrawsItsButtons)
{
    std::string png = h.WritableDir() + "buttons.png";
    ASSERT_TRUE(h.Screenshot(png));
    // Flipping y for kStart gives 576 - 536 = 40, so the pixel read is (60, 40).
    engine::SoftwareRenderBackend* sw = h.GetSoftwareBackend();
    // Frame and design are both 1024 x 576; pixels count y down.
    engine::Color4B start = sw->getPixel(static_cast<int>(kStart.x), 576 - static_cast<int>(kStart.y));
    EXPECT_EQ(start, engine::Color4B(255, 180, 80, 255));
    engine::Color4B empty = sw->getPixel(900, 560);
    EXPECT_EQ(empty.r, 0);
    if (const char* keep = std::getenv("KESTRAFIN_KEEP_SHOTS"))
        h.Screenshot(std::string(keep) + "/framework_buttons.png");
}

} // namespace

namespace {

TEST_F(InputTest, MouseButtonsHaveTheirOwnSlots)
{
    YmInput* input = YmInput::getInstance();
    using MT = engine::EventMouse::MouseEventType;
    // The right mouse button uses slot 1, the same slot as a second finger.
    h.GetView()->injectMouse(MT::MOUSE_DOWN, engine::EventMouse::BUTTON_RIGHT, Vec2(200, 100));
    EXPECT_TRUE(input->getMouseButtonDown(1));
    EXPECT_TRUE(input->getMouseButton(1));
    EXPECT_FALSE(input->getMouseButton(0));
    EXPECT_EQ(input->position, Vec2(200, 100));
    h.Step();
    EXPECT_FALSE(input->getMouseButtonDown(1));
    h.GetView()->injectMouse(MT::MOUSE_MOVE, engine::EventMouse::BUTTON_UNSET, Vec2(210, 90));
    EXPECT_EQ(input->position, Vec2(210, 90));
    h.GetView()->injectMouse(MT::MOUSE_UP, engine::EventMouse::BUTTON_RIGHT, Vec2(220, 80));
    EXPECT_TRUE(input->getMouseButtonUp(1));
    EXPECT_FALSE(input->getMouseButton(1));
}

TEST_F(InputTest, ColliderArgumentsApplyOnTheFirstEntryOnly)
{
    engine::RefPtr<Node> zone(Find("Zone_Low"));
    auto* collider = static_cast<YmCollider*>(zone->getComponent("YmCollider"));
    EXPECT_EQ(collider->mZOrder, 5);
    EXPECT_EQ(collider->mRect, engine::Rect(-50, -50, 100, 100));
    // Chosen to differ from the 5 in the file: if the arguments were applied again on the second
    // entry, the value would fall back to 5 and the zone would not come to the front.
    collider->mZOrder = 50; // changed in code
    Node* parent = zone->getParent();
    zone->removeFromParentAndCleanup(false);
    EXPECT_EQ(std::count(scene->getColliders().begin(), scene->getColliders().end(), collider), 0);
    parent->addChild(zone.get());
    EXPECT_EQ(collider->mZOrder, 50);
    EXPECT_EQ(scene->getColliders().front(), collider); // now the topmost
    // Without a "rect" argument the rectangle is the content size around the anchor.
    auto* button = static_cast<YmCollider*>(Find("Btn_Start")->getComponent("YmCollider"));
    // A 40 x 20 content size with a centred anchor gives -0.5 * 40 = -20 and -0.5 * 20 = -10 for
    // the corner.
    EXPECT_EQ(button->mRect, engine::Rect(-20, -10, 40, 20));
    // Taken off its node, a collider stops catching touches at once.
    size_t before = scene->getColliders().size();
    Find("Btn_Start")->removeComponent("YmCollider");
    EXPECT_EQ(scene->getColliders().size(), before - 1);
}

} // namespace

namespace {

TEST_F(InputTest, ScreenThatComesBackListensAgain)
{
    // The component is just a filler here; what matters is that the pushed scene runs and gets its
    // own input layer, which must give way when the first screen returns.
    YmEngine::getInstance()->pushComponentLevel(YmCollider::create(), "Cover");
    h.Step(2);
    YmInput::getInstance(); // the cover's own layer
    h.Step();
    YmEngine::getInstance()->popScene();
    h.Step();
    // The buttons' screen runs again; its own layer must hear the finger.
    h.TouchDown(kStart);
    EXPECT_TRUE(YmInput::getInstance()->getMouseButtonDown(0));
    EXPECT_EQ(YmInput::getInstance()->getParent(), engine::Director::getInstance()->getRunningScene());
}

} // namespace

namespace {

// Set by the destructor and kept outside the node, because a freed node cannot be asked whether it
// is alive.
bool gButtonNodeGone = false;

class WatchedNode : public Node {
public:
    static WatchedNode* make()
    {
        auto* n = new WatchedNode();
        n->autorelease();
        return n;
    }
    ~WatchedNode() override { gButtonNodeGone = true; }
};

// A dialog's manager: its own message closes the dialog that holds the button.
class ClosingReceiver : public YmComponent {
public:
    YM_CREATE_FUNC(ClosingReceiver)
    bool init() override
    {
        BindMessage("Close", &ClosingReceiver::OnClose);
        BindMessage("YmButtonMessage", &ClosingReceiver::OnYmButtonMessage);
        return true;
    }
    void OnOwnerEnter() override { ListenMessage(); }
    void OnOwnerExit() override { UnListenMessage(); }
    void OnClose(va_list)
    {
        // Removing the dialog drops the tree's hold on it and on the button inside, while the
        // button's click is still being handled.
        if (mDialog) mDialog->removeFromParent();
    }
    void OnYmButtonMessage(va_list args)
    {
        const char* name = va_arg(args, const char*);
        Node* button = va_arg(args, Node*);
        // The flag is tested first, so the short-circuit keeps getName() from being called on a
        // destroyed node.
        mSawLiveButton = !gButtonNodeGone && button && button->getName() == "Btn_Close";
        mName = name;
    }
    Node* mDialog = nullptr;
    bool mSawLiveButton = false;
    std::string mName;
};

TEST_F(InputTest, ButtonClosingItsOwnDialogStillNamesALiveNode)
{
    gButtonNodeGone = false;
    Node* managerNode = Node::create();
    auto* receiver = ClosingReceiver::create();
    managerNode->addComponent(receiver);
    scene->mMainLayer->addChild(managerNode);
    Node* dialog = Node::create();
    scene->mMainLayer->addChild(dialog);
    WatchedNode* button = WatchedNode::make();
    button->setName("Btn_Close");
    dialog->addChild(button);
    // The RefPtr keeps the component alive when its node goes, so what the test observes is the
    // node's lifetime, not the component's.
    engine::RefPtr<YmButtonMessage> click(YmButtonMessage::create());
    button->addComponent(click.get());
    receiver->mDialog = dialog;
    h.Step(); // the autorelease pool lets go: only the tree holds the dialog now
    click->mTarget = managerNode;
    click->mMessage = "Close";

    click->OnClick();
    EXPECT_EQ(receiver->mName, "Close");
    EXPECT_TRUE(receiver->mSawLiveButton); // the node was still alive for the second message
    EXPECT_TRUE(gButtonNodeGone);          // and went away once the click was handled
}

} // namespace

namespace {

TEST_F(InputTest, FingerLiftedWhileCoveredIsNotHeldWhenTheScreenReturns)
{
    h.TouchDown(kStart);
    h.Step();
    YmEngine::getInstance()->pushComponentLevel(YmCollider::create(), "Cover");
    h.Step(2);
    h.TouchUp(kStart); // heard by the cover, not by the covered screen
    h.Step();
    YmEngine::getInstance()->popScene();
    h.Step();
    YmInput* input = YmInput::getInstance();
    EXPECT_EQ(input->getTouchCount(), 0);
    EXPECT_FALSE(input->getMouseButton(0));
    const Vec2 elsewhere(900, 100);
    h.TouchDown(elsewhere);
    // A finger left over from before the cover would make this 2 and keep position on the old
    // spot, so a press would aim at the wrong place.
    EXPECT_EQ(input->getTouchCount(), 1);
    EXPECT_EQ(input->position, elsewhere); // aims with the new finger only
    gReceived.clear();
    h.Step();
    h.TouchUp(elsewhere);
    h.Step();
    Press(kStart);
    Release(kStart);
    EXPECT_EQ(gReceived.size(), 2u); // the screen's buttons still click
}

} // namespace

namespace {

TEST_F(InputTest, PressUnderWayWhenTheButtonLeavesIsForgotten)
{
    Press(kStart);
    h.Step(2);
    // Held because the removal below would otherwise free the button, and the same node is put
    // back later.
    engine::RefPtr<Node> button(Find("Btn_Start"));
    EXPECT_LT(button->getScaleX(), 1.f); // it leaves looking pressed
    Node* parent = button->getParent();
    button->removeFromParentAndCleanup(false);
    h.Step();
    h.TouchUp(kStart); // the button is away and never sees this release
    h.Step();
    parent->addChild(button.get());
    h.Step(2);
    // The button came back with its press dropped, so neither the missed release nor the return
    // itself sends a message.
    EXPECT_TRUE(gReceived.empty());
    h.Step(45); // the pressed look is undone
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    gReceived.clear();
    // A finger that goes down off the button and lifts on it is no click.
    h.TouchDown(Vec2(900, 100));
    h.Step();
    Release(kStart);
    EXPECT_TRUE(gReceived.empty());
    Press(kStart);
    Release(kStart);
    EXPECT_EQ(gReceived.size(), 2u);
}

} // namespace
