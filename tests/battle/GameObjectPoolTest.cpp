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
        Node* kept = Node::create();
        pool->PushFreeObject("PopLabel", kept);
        sm->LoadScene(c.to);
        h.Step();
        EXPECT_EQ(pool->GetObjectCount("PopLabel"), c.cleared ? 0u : 1u);
        pool->ClearPool();
    }
}

} // namespace
