#include <gtest/gtest.h>

#include "battle/GameObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "framework/SceneManager.h"
#include "game/StartupSteps.h"
#include "support/Harness.h"

using engine::Node;
using engine::RefPtr;

namespace {

class GameObjectPoolTest : public ::testing::Test {
protected:
    kftest::Harness h; // starts with an empty pool and level 1 chosen
    GameObjectPool* pool = GameObjectPool::getInstance();
};

TEST_F(GameObjectPoolTest, FirstParentlessNodeInRegistrationOrder)
{
    RefPtr<Node> layer(Node::create());
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    pool->PushFreeObject("BoomFX", a.get());
    pool->PushFreeObject("BoomFX", b.get());
    pool->PushFreeObject("Fragment", c.get());
    pool->PushFreeObject("BoomFX", nullptr); // ignored

    EXPECT_EQ(pool->GetObjectCount("BoomFX"), 2u);
    EXPECT_EQ(pool->GetTotalCount(), 3u);
    EXPECT_EQ(pool->GetFreeObject("BoomFX"), a.get());
    layer->addChild(a.get()); // taken: busy while it has a parent
    EXPECT_EQ(pool->GetFreeObject("BoomFX"), b.get());
    layer->addChild(b.get());
    EXPECT_EQ(pool->GetFreeObject("BoomFX"), nullptr);
    a->removeFromParentAndCleanup(false); // back to free, still registered
    EXPECT_EQ(pool->GetFreeObject("BoomFX"), a.get());
    EXPECT_EQ(pool->GetFreeObject("Fragment"), c.get());
    EXPECT_EQ(pool->GetFreeObject("Enemy_7"), nullptr);
}

// The pool learns of free nodes from the nodes themselves: every way a node loses or gains its parent
// must reach it, or a node would be handed out twice or never again.
TEST_F(GameObjectPoolTest, EveryWayOfLeavingAParentFreesTheNode)
{
    struct Case {
        const char* how;
        void (*leave)(Node* layer, Node* node);
        size_t firstFree; ///< which node the pool hands out next
        bool layerDestroyed;
    };
    const Case cases[] = {
        {"removeFromParent", [](Node*, Node* n) { n->removeFromParent(); }, 66, false},
        {"without clean-up", [](Node*, Node* n) { n->removeFromParentAndCleanup(false); }, 66, false},
        {"removeChild", [](Node* layer, Node* n) { layer->removeChild(n); }, 66, false},
        {"removeAllChildren", [](Node* layer, Node*) { layer->removeAllChildren(); }, 0, false},
        {"parent destroyed", [](Node* layer, Node*) { layer->release(); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        pool->ClearPool();
        Node* layer = Node::create();
        layer->retain();
        std::vector<RefPtr<Node>> nodes;
        for (int i = 0; i < 70; ++i) { // more than one word of free bits
            nodes.emplace_back(Node::create());
            pool->PushFreeObject("Fragment", nodes.back().get());
            layer->addChild(nodes.back().get());
        }
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(pool->GetFreeObject("Fragment"), nullptr);
        EXPECT_EQ(pool->GetBusyCount("Fragment"), 70u);
        c.leave(layer, nodes[66].get());
        EXPECT_EQ(pool->GetFreeObject("Fragment"), nodes[c.firstFree].get());
        EXPECT_EQ(pool->GetFreeCount("Fragment"), c.firstFree == 0 ? 70u : 1u);
        if (!c.layerDestroyed) layer->release();
        pool->ClearPool();
    }

    // Taken again, a node is busy; the oldest busy one is the one that gained its parent first.
    RefPtr<Node> layer(Node::create());
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    for (Node* n : {a.get(), b.get(), c.get()})
        pool->PushFreeObject("PopLabel", n);
    EXPECT_EQ(pool->GetOldestBusy("PopLabel"), nullptr);
    layer->addChild(b.get());
    layer->addChild(a.get());
    layer->addChild(c.get());
    EXPECT_EQ(pool->GetOldestBusy("PopLabel"), b.get());
    b->removeFromParent();
    EXPECT_EQ(pool->GetFreeCount("PopLabel"), 1u);
    EXPECT_EQ(pool->GetOldestBusy("PopLabel"), a.get());
    layer->addChild(b.get());
    EXPECT_EQ(pool->GetOldestBusy("PopLabel"), a.get()) << "b came back last";
    EXPECT_EQ(pool->GetBusyCount("PopLabel"), 3u);
    EXPECT_EQ(pool->GetTotalCount(), 3u);
}

TEST_F(GameObjectPoolTest, ClearDropsExactlyThePoolsReferences)
{
    RefPtr<Node> a(Node::create());
    engine::AutoreleasePool::shared().drain();
    const unsigned before = a->getReferenceCount();
    pool->PushFreeObject("FlyGold", a.get());
    EXPECT_EQ(a->getReferenceCount(), before + 1);
    pool->ClearPool();
    EXPECT_EQ(a->getReferenceCount(), before);
    EXPECT_TRUE(pool->IsEmpty());
    EXPECT_EQ(pool->GetFreeObject("FlyGold"), nullptr);
}

// Leaving or restarting a battle empties the pool; other screen changes keep it.
TEST_F(GameObjectPoolTest, ScreenChangesClearItOnlyWhenLeavingABattle)
{
    StartupSteps::ConnectSubsystems();
    SceneManager* sm = SceneManager::getInstance();
    struct Case {
        ESceneName from, to;
        bool cleared;
    };
    const Case cases[] = {
        {ESceneName::Battle, ESceneName::Title, true},  {ESceneName::Battle, ESceneName::Store, true},
        {ESceneName::Battle, ESceneName::Battle, true}, {ESceneName::Map, ESceneName::Battle, false},
        {ESceneName::Title, ESceneName::Map, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from) * 10 + int(c.to));
        sm->LoadScene(c.from);
        h.Step();
        // Held through a raw pointer: once the pool is cleared, nothing in this test keeps the
        // node alive, so it must not be used after that.
        Node* kept = Node::create();
        pool->PushFreeObject("PopLabel", kept);
        sm->LoadScene(c.to);
        h.Step();
        EXPECT_EQ(pool->GetObjectCount("PopLabel"), c.cleared ? 0u : 1u);
        // The cases that keep the pool leave one label behind, which would make the next case
        // count 2 instead of 1.
        pool->ClearPool();
    }
}

} // namespace
