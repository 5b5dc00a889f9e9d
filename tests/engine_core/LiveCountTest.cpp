// The live counts the soak reads: every node and every reference-counted
// object is counted from construction to destruction, whichever way it goes
// (released by its owner, by the autorelease pool, or with its parent).
#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

TEST_F(EngineTest, LiveCountsFollowCreationAndEveryWayOfDestruction)
{
    AutoreleasePool::shared().drain();
    const size_t nodes = Node::liveCount(), refs = Ref::liveCount();
    Node* parent = Node::create(); // autoreleased
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    Action* action = MoveBy::create(1.f, Vec2(1, 1));
    child->runAction(action);
    EXPECT_EQ(Node::liveCount(), nodes + 2);
    EXPECT_EQ(Ref::liveCount(), refs + 3); // the action is an object too
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Node::liveCount(), nodes + 2) << "kept by their owners";
    parent->release(); // the child and its action go with it
    EXPECT_EQ(Node::liveCount(), nodes);
    EXPECT_EQ(Ref::liveCount(), refs);
    // Never retained: the pool's drain is the end of it.
    Node::create();
    EXPECT_EQ(Node::liveCount(), nodes + 1);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Node::liveCount(), nodes);
}
