#include <gtest/gtest.h>

#include <string>

#include "Probe.h"
#include "engine/scene/Node.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "support/Harness.h"

using engine::Node;
using engine::RefPtr;
using fwtest::Log;
using fwtest::Probe;

namespace {

// Listeners are made directly on nodes of the current scene; the bus does not
// need the scene to be shown.
class MessageBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        mScene = YmEngine::getInstance()->createComponentScene(nullptr);
    }
    Probe* Listener(const std::string& tag, Node* owner = nullptr, const std::string& cls = "Probe")
    {
        if (!owner) {
            owner = Node::create();
            owner->setName(tag);
            mScene->mMainLayer->addChild(owner);
        }
        Probe* p = Probe::create(tag, cls);
        owner->addComponent(p);
        p->ListenMessage();
        return p;
    }
    kftest::Harness h;
    YmScene* mScene = nullptr;
};

// Only what a C variable list carries safely compiles as a message argument.
static_assert(YmMessageArgsOk<int, const char*, Node*>, "scalars pass");
static_assert(!YmMessageArgsOk<int, std::string>, "a std::string must be passed as c_str()");

TEST_F(MessageBusTest, ArgumentsArePositionalAndEveryListenerGetsOneCopy)
{
    Listener("a");
    Listener("b");
    mScene->sendMessageToAll("Ping", 7, "x");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Ping7x", "b:Ping7x"}));
    Log().clear();
    mScene->sendMessageToAll("Nobody", 1, "y"); // unbound names are dropped
    mScene->sendMessageToAll("ping", 1, "y");   // names are case-sensitive
    EXPECT_TRUE(Log().empty());
}

TEST_F(MessageBusTest, ToAllServesNewcomersOnceAndSkipsThoseWhoLeft)
{
    Probe* a = Listener("a");
    Probe* b = Listener("b");
    Probe* c = Listener("c");
    Probe* late = nullptr;
    // a opens a dialog (a new listener) and makes c leave before its turn.
    a->mOnPing = [&]() {
        late = Listener("late");
        c->UnListenMessage();
    };
    b->mOnPing = [&]() {
        a->UnListenMessage();
        a->ListenMessage();
    }; // re-joining does not repeat delivery
    mScene->sendMessageToAll("Ping", 1, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Ping1", "b:Ping1", "late:Ping1"}));
    ASSERT_NE(late, nullptr);
}

TEST_F(MessageBusTest, TargetedDeliveryStopsWhenTheListChanges)
{
    Node* shared = Node::create();
    mScene->mMainLayer->addChild(shared);
    Probe* first = Listener("first", shared, "ProbeA");
    Listener("second", shared, "ProbeB");
    first->mOnPing = [&]() { Listener("newcomer"); };
    mScene->sendMessageToNode(shared, "Ping", 2, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"first:Ping2"}));

    Log().clear();
    first->mOnPing = nullptr;
    mScene->sendMessageToNode(shared, "Ping", 3, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"first:Ping3", "second:Ping3"}));
}

TEST_F(MessageBusTest, ToComponentReachesEveryListenerOfThatClassInJoiningOrder)
{
    Listener("x1", nullptr, "Dialog");
    Listener("other", nullptr, "Screen");
    Probe* x2 = Listener("x2", nullptr, "Dialog");
    mScene->sendMessageToComponent("Dialog", "Ping", 4, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"x1:Ping4", "x2:Ping4"}));
    Log().clear();
    x2->mOnPing = [&]() { Listener("x3", nullptr, "Dialog"); };
    Listener("x4", nullptr, "Dialog");
    mScene->sendMessageToComponent("Dialog", "Ping", 5, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"x1:Ping5", "x2:Ping5"})); // stopped after the change
}

TEST_F(MessageBusTest, HandlerClosingItsOwnDialogTouchesNothingFreed)
{
    // The dialog's node and component are held only by the scene graph and the
    // bus; its handler removes both. The remaining listeners are still served.
    Probe* a = Listener("a");
    Node* dialogNode = Node::create();
    mScene->mMainLayer->addChild(dialogNode);
    Probe* dialog = Listener("dialog", dialogNode);
    Listener("b");
    dialog->mOnPing = [dialog, dialogNode]() {
        dialog->UnListenMessage();
        dialogNode->removeFromParent();
    };
    a->mOnPing = nullptr;
    mScene->sendMessageToAll("Ping", 9, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Ping9", "dialog:Ping9", "b:Ping9"}));
    EXPECT_EQ(mScene->getListeners().size(), 2u);
    // Same through a targeted send (the address is compared, never read).
    Node* node2 = Node::create();
    mScene->mMainLayer->addChild(node2);
    Probe* d2 = Listener("d2", node2);
    d2->mOnPing = [d2, node2]() {
        d2->UnListenMessage();
        node2->removeFromParent();
    };
    Log().clear();
    mScene->sendMessageToNode(node2, "Ping", 1, "");
    EXPECT_EQ(Log(), (std::vector<std::string>{"d2:Ping1"}));
}

TEST_F(MessageBusTest, BindingTwiceKeepsTheFirstAndListeningTwiceIsOneEntry)
{
    Probe* a = Listener("a");
    a->BindMessage("Ping", &Probe::OnButton); // ignored: Ping already bound
    a->ListenMessage();
    mScene->sendMessageToAll("Ping", 1, "z");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Ping1z"}));
    a->UnListenMessage();
    a->UnListenMessage(); // absent: no-op
    EXPECT_TRUE(mScene->getListeners().empty());
}

TEST_F(MessageBusTest, SendMessageGoesToTheComponentItselfOnly)
{
    Probe* a = Listener("a");
    Listener("b");
    a->SendMessage("Ping", 3, "self");
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:Ping3self"}));
}

// A component tells its buttons apart by name through its answers; the names it binds and answers are
// what a scene file's button may send it.
TEST_F(MessageBusTest, ButtonAnswersRunByNameAndListWhatAButtonMaySend)
{
    Probe* a = Listener("a");
    Node* pressed = Node::create();
    std::vector<std::string> ran;
    a->AnswerButton("OnOpen", [&](Node* button) { ran.push_back(button == pressed ? "open:node" : "open"); });
    a->AnswerButton("OnShut", [&](Node*) { ran.push_back("shut"); });
    a->AnswerButton("OnOpen", [&](Node*) { ran.push_back("second"); }); // ignored: OnOpen already answered
    EXPECT_TRUE(a->AnswerButtonMessage("OnOpen", pressed));
    EXPECT_TRUE(a->AnswerButtonMessage("OnShut", nullptr));
    EXPECT_FALSE(a->AnswerButtonMessage("onshut", nullptr)); // names are case-sensitive
    EXPECT_FALSE(a->AnswerButtonMessage(nullptr, nullptr));
    EXPECT_EQ(ran, (std::vector<std::string>{"open:node", "shut"}));
    // "YmButtonMessage" itself goes to every button's target and is no name a button sends.
    EXPECT_EQ(a->GetButtonMessages(), (std::vector<std::string>{"Ping", "OnOpen", "OnShut"}));
    Probe* any = Listener("any");
    any->AnswerAnyButton();
    EXPECT_EQ(any->GetButtonMessages(), (std::vector<std::string>{"Ping", "*"}));
}

TEST_F(MessageBusTest, DestroyedSceneReleasesItsListeners)
{
    RefPtr<Probe> keep(Listener("a"));
    unsigned before = keep->getReferenceCount();
    YmEngine::getInstance()->createComponentScene(nullptr); // the old scene is dropped
    engine::AutoreleasePool::shared().drain();
    EXPECT_LT(keep->getReferenceCount(), before);
}

} // namespace
