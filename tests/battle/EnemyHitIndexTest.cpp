#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ShipTestSupport.h"
#include "battle/EnemyHitIndex.h"
#include "battle/EnemyNode.h"
#include "support/Harness.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using shiptest::Target;

namespace {

EnemyLogic* FirstByWalk(const std::vector<EnemyLogic*>& list, const Vec2& p)
{
    for (EnemyLogic* e : list)
        if (e->canAttack() && e->PointInBox(p)) return e;
    return nullptr;
}

// The index must answer as the walk of the list does, however the enemies move (tracked nodes or not),
// come and go, die, lose their node, or sit at strange places; the points asked for include box edges.
TEST(EnemyHitIndex, AnswersAsTheWalkOfTheList)
{
    kftest::Harness h;
    uint32_t seed = 99;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto coord = [&](float span) { return float(next(uint32_t(span * 4))) / 4.f - 200.f; };
    EnemyHitIndex index;
    std::vector<EnemyLogic*> list;
    std::vector<RefPtr<Node>> nodes;
    std::vector<RefPtr<Target>> held;
    auto add = [&] {
        const bool tracked = next(4) != 0;
        Node* node = tracked ? static_cast<Node*>(EnemyNode::create()) : Node::create();
        auto* t = new Target();
        t->autorelease();
        node->addComponent(t);
        node->setPosition(coord(1600), coord(900));
        const float w = float(next(8)) * 40.f, hgt = float(next(6)) * 40.f; // zero-sized boxes too
        t->mHitBox = engine::Rect(7, 9, w, hgt);
        nodes.emplace_back(node);
        held.emplace_back(t);
        list.push_back(t);
        index.Invalidate();
    };
    for (int i = 0; i < 60; ++i)
        add();
    engine::AutoreleasePool::shared().drain(); // the test's references are the only ones
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int hits = 0;
    for (int op = 0; op < 4000; ++op) {
        const uint32_t what = next(20);
        if (what < 8 && !list.empty()) {
            Node* n = list[next(uint32_t(list.size()))]->getOwner();
            if (n) n->setPosition(n->getPosition() + Vec2(coord(400), coord(400)));
        } else if (what == 8 && !list.empty()) {
            Node* n = list[next(uint32_t(list.size()))]->getOwner();
            if (n) n->setPosition(next(2) ? Vec2(nan, 10.f) : Vec2(1e30f, -1e30f));
        } else if (what == 9 && !list.empty()) {
            list[next(uint32_t(list.size()))]->mIsDead ^= true;
        } else if (what == 10 && !list.empty()) {
            list.erase(list.begin() + long(next(uint32_t(list.size()))));
            index.Invalidate();
        } else if (what == 11) {
            add();
            engine::AutoreleasePool::shared().drain();
        } else if (what == 12 && !nodes.empty()) {
            // A node destroyed while its enemy is still listed: the enemy loses its owner.
            nodes.erase(nodes.begin() + long(next(uint32_t(nodes.size()))));
            engine::AutoreleasePool::shared().drain();
        } else {
            Vec2 p(coord(1600), coord(900));
            if (what == 13 && !list.empty()) {
                // On an edge of a box.
                EnemyLogic* e = list[next(uint32_t(list.size()))];
                const engine::Rect r = e->GetWorldRect();
                p = Vec2(r.getMaxX(), r.getMinY() + r.size.height * 0.5f);
            }
            EnemyLogic* expected = FirstByWalk(list, p);
            ASSERT_EQ(index.FirstAt(list, p), expected) << "op " << op << " at " << p.x << "," << p.y;
            if (expected) ++hits;
        }
    }
    EXPECT_GT(hits, 100) << "the points must find enemies often enough to mean something";
}

} // namespace
