/*
 * Flies the three kinds of player bullet against stand-still targets, then checks the box and
 * movement arithmetic of a bare BattleObject. In the first half Fire puts a bullet on the
 * manager's layer and Fly updates it by hand until its node has left that layer, which is how a
 * burst or an exit shows. The targets record each hit in mHits, so one comparison with a list
 * proves both the damage and the number of hits. The harness is never stepped here: a bullet moves
 * only when a test updates it, so frame counts and distances can be worked out exactly. The
 * movement tests need neither manager nor layer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShipTestSupport.h"
#include "battle/BattleObject.h"
#include "battle/GameObjectPool.h"
#include "battle/MoveObject.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerBullet_1.h"
#include "battle/PlayerBullet_2.h"
#include "battle/PlayerBullet_3.h"
#include "data/TableManager.h"
#include "engine/core/Random.h"
#include "support/Harness.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using shiptest::Target;

namespace {

// At this step a straight bullet of 1200 units/s moves 26.67 units a frame and a lobbed one of 800
// units/s moves 17.78.
constexpr float kDt = 1.f / 45.f;

// The pool is a singleton that outlives each test, so it is cleared on both sides; otherwise the
// object counts expected to be 0 would depend on the tests run before.
class PlayerBulletTest : public ::testing::Test {
protected:
    void SetUp() override { GameObjectPool::getInstance()->ClearPool(); }
    void TearDown() override { GameObjectPool::getInstance()->ClearPool(); }

    /// A bullet of kind at from, aimed at to, in the manager's layer and hitting its enemies (not yet
    /// started).
    PlayerBullet* Fire(int kind, const Vec2& from, const Vec2& to, int attack, float range, float critical)
    {
        // kind must be 1 to 3: CreateBullet gives null for anything else, and the pointer is used
        // here without a check.
        PlayerBullet* b = PlayerBullet::CreateBullet(kind);
        Node* node = Node::create();
        node->setPosition(from);
        node->addComponent(b);
        b->SetBattle(manager.get(), manager.get());
        b->SetTouchPoint(to);
        b->InitWithData(attack, range, critical);
        manager.Layer()->addChild(node);
        return b;
    }
    /// Frames until the bullet's node leaves the layer (or limit).
    int Fly(PlayerBullet* b, int limit = 200)
    {
        // Counts from 1, so a bullet that bursts in its first update gives 1; -1 means it was
        // still on the layer after limit frames.
        for (int f = 1; f <= limit; ++f) {
            b->update(kDt);
            if (!b->getOwner()->getParent()) return f;
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the manager goes before the profile and the
    // harness goes last.
    kftest::Harness h;
    shiptest::ScopedProfile profile;
    shiptest::ScopedManager manager;
};

TEST_F(PlayerBulletTest, KindsOutsideOneToThreeMakeNothing)
{
    EXPECT_NE(dynamic_cast<PlayerBullet_1*>(PlayerBullet::CreateBullet(1)), nullptr);
    EXPECT_NE(dynamic_cast<PlayerBullet_2*>(PlayerBullet::CreateBullet(2)), nullptr);
    EXPECT_NE(dynamic_cast<PlayerBullet_3*>(PlayerBullet::CreateBullet(3)), nullptr);
    // The component's name carries its kind; the next test finds the bullet on its node by such a
    // name.
    EXPECT_EQ(PlayerBullet::CreateBullet(2)->getName(), "PlayerBullet_2");
    for (int kind : {0, 4, -1, 99})
        EXPECT_EQ(PlayerBullet::CreateBullet(kind), nullptr) << kind;
}

// A record whose bullet kind is unknown fires nothing and takes no pooled node; a known kind still works.
TEST_F(PlayerBulletTest, UnknownKindInARecordLeavesThePoolUntouched)
{
    auto bad = shiptest::Weapon({{"mID", "101"}, {"mBulletLogic", "7"}, {"mAttack", "10"}});
    EXPECT_EQ(manager->CreatePlayerBullet(Vec2(600, 300), bad.get()), nullptr);
    EXPECT_EQ(GameObjectPool::getInstance()->GetObjectCount("PlayerBullet"), 0u);
    EXPECT_EQ(manager.Layer()->getChildrenCount(), 0u);

    auto good = shiptest::Weapon({{"mID", "101"}, {"mBulletLogic", "1"}, {"mAttack", "10"}});
    Node* node = manager->CreatePlayerBullet(Vec2(600, 300), good.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), manager.Layer());
    auto* bullet = dynamic_cast<PlayerBullet_1*>(node->getComponent("PlayerBullet_1"));
    ASSERT_NE(bullet, nullptr);
    // The bullet points at the caller's record and not at a copy, so the record has to live as
    // long as the bullet reads it.
    EXPECT_EQ(bullet->mWeapon, good.get());
    EXPECT_EQ(bullet->mSourceKind, 1);
    EXPECT_EQ(bullet->mBulletAttack, 10);
}

TEST_F(PlayerBulletTest, StraightBulletHitsTheFirstBoxOnceAndBursts)
{
    // The boxes span x 460 to 540 and 660 to 740, both on the line of flight. From 200, ten steps
    // of 26.67 give 466.67, the first position inside the near box.
    Target* near = manager.Add(Target::Make(manager.Layer(), Vec2(500, 300), Size(80, 120)));
    Target* far = manager.Add(Target::Make(manager.Layer(), Vec2(700, 300), Size(80, 120)));
    PlayerBullet* b = Fire(1, Vec2(200, 300), Vec2(900, 300), 15, 0, 0);
    const int frames = Fly(b);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(near->mHits, std::vector<int>{15});
    EXPECT_TRUE(far->mHits.empty());
    // It stopped where the box begins (460): 1200 units/s, at most one frame past.
    EXPECT_GE(b->getOwner()->getPositionX(), 460.f);
    EXPECT_LE(b->getOwner()->getPositionX(), 460.f + 1200.f * kDt + 0.01f);
    EXPECT_FLOAT_EQ(b->getOwner()->getRotation(), -0.f);
}

TEST_F(PlayerBulletTest, StraightBulletLeavesTheFieldAtTheFixedLimits)
{
    // The first update carries the bullet from 1000 to 1026.67 and the second takes it off the
    // layer. The left one goes from 10 to -16.67 in the same way.
    PlayerBullet* right = Fire(1, Vec2(1000, 300), Vec2(2000, 300), 15, 0, 0);
    EXPECT_EQ(Fly(right), 2); // one step out, then gone
    PlayerBullet* left = Fire(1, Vec2(10, 300), Vec2(-100, 300), 15, 0, 0);
    EXPECT_EQ(Fly(left), 2);
    // Straight up: never reaches an x limit, so it flies on (the field has no top or bottom limit).
    PlayerBullet* up = Fire(1, Vec2(500, 300), Vec2(500, 900), 15, 0, 0);
    // Here -1 is the wanted result: after 100 frames, some 2667 units higher, the bullet is still
    // on the layer.
    EXPECT_EQ(Fly(up, 100), -1);
    // The node's rotation is the flight angle with its sign turned: straight up is 90 as a
    // direction and -90 as a rotation.
    EXPECT_NEAR(up->getOwner()->getRotation(), -90.f, 1e-3);
}

TEST_F(PlayerBulletTest, CriticalDoublesDamageAndNeverComesAtZeroRate)
{
    // A fixed seed makes the rolls repeatable. Over 2000 rolls at 0.25 the standard deviation of
    // the share is about 0.01, so the tolerance of 0.04 is about four of them.
    engine::Random::seed(7);
    int criticals = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        PlayerBullet* b = Fire(1, Vec2(200, 300), Vec2(900, 300), 15, 0, 0.25f);
        b->update(kDt); // Start rolls the critical
        if (b->mDamageScale == 2.f) ++criticals;
        EXPECT_EQ(b->GetAttack().mAttack, b->mDamageScale == 2.f ? 30 : 15);
        // Takes the bullet off the layer, or 2000 of them would pile up there.
        b->getOwner()->removeFromParent();
    }
    EXPECT_NEAR(criticals / double(n), 0.25, 0.04);

    for (int i = 0; i < 200; ++i) {
        PlayerBullet* b = Fire(2, Vec2(200, 300), Vec2(900, 300), 15, 10, 0.f);
        b->update(kDt);
        EXPECT_EQ(b->mDamageScale, 1.f);
        b->getOwner()->removeFromParent();
    }
}

TEST_F(PlayerBulletTest, CriticalStraightBulletDealsDouble)
{
    Target* t = manager.Add(Target::Make(manager.Layer(), Vec2(500, 300), Size(80, 120)));
    // A rate of 1 makes the roll certain, so the 30 needs no seed.
    PlayerBullet* b = Fire(1, Vec2(200, 300), Vec2(900, 300), 15, 0, 1.f);
    EXPECT_GT(Fly(b), 0);
    EXPECT_EQ(t->mHits, std::vector<int>{30});
}

TEST_F(PlayerBulletTest, PiercingBulletHurtsEachEnemyOnceUntilItLeaves)
{
    // The first sits on the path; the second comes into the radius later, behind the bullet.
    Target* a = manager.Add(Target::Make(manager.Layer(), Vec2(400, 300), Size(40, 40)));
    // Its box begins at y 310, so the path at y 300 misses it by 10. The path passes 30 from its
    // centre, which is within the radius of 36.
    Target* b2 = manager.Add(Target::Make(manager.Layer(), Vec2(700, 330), Size(40, 40)));
    PlayerBullet* b = Fire(2, Vec2(200, 300), Vec2(900, 300), 14, 36, 0);
    int frames = 0;
    while (b->getOwner()->getParent() && frames < 200) {
        b->update(kDt);
        ++frames;
    }
    // Tells a bullet that left the layer from a loop that merely ran out of frames.
    EXPECT_LT(frames, 200);
    EXPECT_EQ(a->mHits, std::vector<int>{14});
    EXPECT_EQ(b2->mHits, std::vector<int>{14});
    auto* p = static_cast<PlayerBullet_2*>(b);
    EXPECT_TRUE(p->HasAttackEnemy(a->mBattleID));
    EXPECT_TRUE(p->HasAttackEnemy(b2->mBattleID));
    // A number that none of the targets has, so that an answer of true for everything would fail.
    EXPECT_FALSE(p->HasAttackEnemy(a->mBattleID + 1000));
}

TEST_F(PlayerBulletTest, PiercingBulletHoveringOverAnEnemyHurtsItOnce)
{
    Target* t = manager.Add(Target::Make(manager.Layer(), Vec2(400, 300), Size(40, 40)));
    PlayerBullet* b = Fire(2, Vec2(400, 300), Vec2(900, 300), 14, 36, 0);
    for (int i = 0; i < 30; ++i) {
        // Update is called directly, not through update as elsewhere, and the frame time is zeroed
        // by hand so that no step moves the bullet off the enemy.
        b->mDeltaTime = 0.f;
        b->Update(0.f); // frames without time: it stays over the enemy
    }
    EXPECT_EQ(t->mHits, std::vector<int>{14});
    // A second enemy entering its radius later is hurt once too.
    Target* later = manager.Add(Target::Make(manager.Layer(), Vec2(410, 300), Size(40, 40)));
    for (int i = 0; i < 30; ++i)
        b->Update(0.f);
    EXPECT_EQ(later->mHits, std::vector<int>{14});
    // The newcomer's hit must not make the bullet forget whom it has already hurt.
    EXPECT_EQ(t->mHits.size(), 1u);
}

TEST_F(PlayerBulletTest, LobbedBulletIgnoresWhatItPassesAndBurstsOnArrival)
{
    Target* passed = manager.Add(Target::Make(manager.Layer(), Vec2(400, 300), Size(80, 80)));
    Target* atPoint = manager.Add(Target::Make(manager.Layer(), Vec2(700, 300), Size(80, 80)));
    Target* beyond = manager.Add(Target::Make(manager.Layer(), Vec2(750, 300), Size(80, 80)));
    PlayerBullet* b = Fire(3, Vec2(200, 300), Vec2(700, 300), 100, 100, 0);
    // 800 units/s until within 5 of the aim point.
    const float step = 800.f * kDt;
    // 495 / 17.78 is 27.8, so it arrives in frame 28 at x 697.78, leaving d at 2.22.
    EXPECT_EQ(Fly(b), int(std::ceil(495.f / step)));
    const float d = 700.f - b->getOwner()->getPositionX();
    EXPECT_GE(d, 0.f);
    EXPECT_LE(d, 5.f);
    EXPECT_TRUE(passed->mHits.empty());
    // Falloff 1 - d^2/r^2 of the full damage, from one shared pool of 100.
    const int first = int(100.f * (1.f - d * d / 10000.f));
    // With d at 2.22 the falloff is 0.9995, which truncates to 99 of the 100.
    EXPECT_EQ(atPoint->mHits, std::vector<int>{first});
    // By falloff alone this enemy, 52 from the burst, would take about 72, but the pool has only 1
    // left after the first hit.
    EXPECT_EQ(beyond->mHits, std::vector<int>{100 - first});
}

TEST_F(PlayerBulletTest, LobbedCriticalStartsTheBlastWithDoubleDamage)
{
    Target* t = manager.Add(Target::Make(manager.Layer(), Vec2(600, 300), Size(10, 10), 1000));
    PlayerBullet* b = Fire(3, Vec2(600, 300), Vec2(603, 300), 15, 50, 1.f);
    EXPECT_EQ(Fly(b), 1); // aimed within 5 of its start: bursts in its first frame
    EXPECT_EQ(b->mDamageScale, 2.f);
    ASSERT_EQ(t->mHits.size(), 1u);
    // The falloff at distance 0 is 1, so the doubled 15 arrives whole. A burst at the aim point, 3
    // away, would give 30 * (1 - 9 / 2500), which truncates to 29.
    EXPECT_EQ(t->mHits[0], 30); // bursts where it is, on the enemy's centre
}

// Zero hurt radius and zero time steps: nothing hit, nothing divided by zero, no NaN position.
TEST_F(PlayerBulletTest, ZeroRadiusAndZeroStepsStaySane)
{
    Target* t = manager.Add(Target::Make(manager.Layer(), Vec2(600, 300), Size(10, 10)));
    // Burst point and enemy centre coincide while the radius is 0, so a plain d^2/r^2 would be
    // 0/0.
    PlayerBullet* lob = Fire(3, Vec2(600, 300), Vec2(600, 300), 50, 0, 0);
    EXPECT_EQ(Fly(lob), 1);
    PlayerBullet* pierce = Fire(2, Vec2(590, 300), Vec2(900, 300), 50, 0, 0);
    pierce->update(kDt);
    EXPECT_TRUE(t->mHits.empty());

    PlayerBullet* still = Fire(3, Vec2(100, 100), Vec2(800, 100), 50, 20, 0);
    for (int i = 0; i < 5; ++i)
        still->update(0.f);
    EXPECT_EQ(still->getOwner()->getPosition(), Vec2(100, 100));
    EXPECT_TRUE(still->getOwner()->getParent());
    // Aimed at its own position: angle 0, not NaN.
    PlayerBullet* self = Fire(1, Vec2(300, 300), Vec2(300, 300), 10, 0, 0);
    EXPECT_EQ(self->mFlyAngle, 0.f);
}

TEST_F(PlayerBulletTest, ExplosionKindsBySource)
{
    engine::Random::seed(3);
    auto w105 =
        shiptest::Weapon({{"mID", "105"}, {"mAttack", "70"}, {"mHurtRange", "130"}, {"mCritical", "0.1"}});
    auto w101 = shiptest::Weapon({{"mID", "101"}, {"mAttack", "10"}, {"mCritical", "0.05"}});
    int five = 0, six = 0;
    for (int i = 0; i < 400; ++i) {
        // These bullets sit on no node, so the RefPtr is what owns them.
        engine::RefPtr<PlayerBullet> a(PlayerBullet::CreateBullet(3));
        a->InitWithWeapon(w105.get());
        EXPECT_EQ(a->mBoomKind, 2);
        engine::RefPtr<PlayerBullet> b(PlayerBullet::CreateBullet(1));
        b->InitWithWeapon(w101.get());
        (b->mBoomKind == 5 ? five : six)++;
        EXPECT_TRUE(b->mBoomKind == 5 || b->mBoomKind == 6);
    }
    // An even split gives 200 of each with a standard deviation of 10, so 150 leaves room for
    // chance but not for a clearly lopsided choice.
    EXPECT_GT(five, 150);
    EXPECT_GT(six, 150);

    engine::RefPtr<PlayerBullet> a(PlayerBullet::CreateBullet(3));
    a->InitWithWeapon(w105.get());
    EXPECT_EQ(a->mSourceKind, 1);
    EXPECT_EQ(a->mBulletAttack, 70);
    EXPECT_FLOAT_EQ(a->mBulletRange, 130.f);
    EXPECT_FLOAT_EQ(a->mCriticalRate, 0.1f);

    engine::RefPtr<PlayerBullet> item(PlayerBullet::CreateBullet(3));
    item->InitWithData(40, 80, 0.5f);
    // mSourceKind tells how the bullet was set up: 1 from a weapon record, 2 from bare values as
    // here, 4 from a pet record.
    EXPECT_EQ(item->mSourceKind, 2);
    EXPECT_EQ(item->mBoomKind, 0);
}

TEST_F(PlayerBulletTest, PetShotsAreNeverCritical)
{
    TableManager::CheckPet();
    TBPet* pet = TableManager::GetPet(402, 1);
    ASSERT_NE(pet, nullptr);
    engine::RefPtr<PlayerBullet> b(PlayerBullet::CreateBullet(3));
    b->InitWithPet(pet);
    EXPECT_EQ(b->mSourceKind, 4);
    EXPECT_EQ(b->mPet, pet);
    // Compared with the record itself and not with fixed numbers, so a change of balance in the
    // pet table does not break the test.
    EXPECT_EQ(b->mBulletAttack, pet->mAttack());
    EXPECT_FLOAT_EQ(b->mBulletRange, pet->_float("mAttackRange"));
    EXPECT_EQ(b->mCriticalRate, 0.f);
    EXPECT_TRUE(b->mBoomKind == 5 || b->mBoomKind == 6);
}

// ---------------------------------------------------------------- movement and boxes

class MovementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        node = engine::RefPtr<Node>(Node::create());
        obj = BattleObject::create();
        node->addComponent(obj);
    }
    // Owns the node, and through it the component; obj is a plain pointer that is good only while
    // this node lives.
    engine::RefPtr<Node> node;
    BattleObject* obj = nullptr;
};

TEST_F(MovementTest, CentredBoxCatchesItsEdgesOnly)
{
    obj->mHitBox = engine::Rect(13, -7, 80, 120); // the origin is ignored
    obj->SetPosition(Vec2(500, 300));
    struct P {
        Vec2 p;
        bool in;
    };
    // Around (500, 300) the box reaches 40 to each side and 60 up and down. Points exactly on an
    // edge count as inside, and 0.1 beyond it is out.
    for (P c : {P{{460, 240}, true}, P{{540, 360}, true}, P{{500, 300}, true}, P{{459.9f, 300}, false},
                P{{540.1f, 300}, false}, P{{500, 360.1f}, false}, P{{500, 239.9f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(obj->PointInBox(c.p), c.in);
    }
    EXPECT_EQ(obj->GetWorldRect(), engine::Rect(460, 240, 80, 120));
    obj->mHitBox = engine::Rect();
    EXPECT_TRUE(obj->PointInBox(Vec2(500, 300))); // a zero box is a point
    EXPECT_FALSE(obj->PointInBox(Vec2(501, 300)));
}

TEST_F(MovementTest, MotionMovesFirstThenAccelerates)
{
    obj->SetPosition(Vec2(0, 0));
    obj->MotionUpdate(1.f, 1.f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0)); // motion off
    obj->SetMotion(10, 20, -5);
    // The second argument scales the time: x moves 10 * 1 * 2 = 20 and y 20 * 1 * 2 = 40, and only
    // then does the vertical speed fall by 5 * 1 * 2 to 10. Accelerating first would have moved y
    // by 20.
    obj->MotionUpdate(1.f, 2.f);
    EXPECT_EQ(node->getPosition(), Vec2(20, 40));
    EXPECT_FLOAT_EQ(obj->mSpeedY, 10.f);
    obj->MotionUpdate(0.5f, 1.f);
    EXPECT_EQ(node->getPosition(), Vec2(25, 45));
}

TEST_F(MovementTest, StepsTowardAPointLandExactly)
{
    obj->SetPosition(Vec2(0, 0));
    // The point is 50 away, so a step of 10 covers a fifth of (30, 40). The next step, 100, is
    // longer than the 40 left and must land on the point, not pass it.
    obj->MoveToPoint(Vec2(30, 40), 10);
    EXPECT_NEAR(node->getPositionX(), 6.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 8.f, 1e-4);
    obj->MoveToPoint(Vec2(30, 40), 100);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    obj->MoveToPoint(Vec2(30, 40), 0); // already there, zero step
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    obj->MoveToPoint(Vec2(90, 40), 0); // zero speed: stays, no NaN
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    // Directions are in degrees, counted from the right towards up, and are taken from the
    // object's present place, (30, 40).
    EXPECT_NEAR(obj->DirectionToPoint(Vec2(30, 90)), 90.f, 1e-4);
    EXPECT_NEAR(obj->DirectionToPoint(Vec2(-10, 40)), 180.f, 1e-4);
    obj->MoveDirection(90, 10);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-4);
    EXPECT_NEAR(obj->DistanceToPoint(Vec2(30, 0)), 50.f, 1e-4);
}

TEST_F(MovementTest, BattleNumbersAreUniqueAndUpdatesCanBeStopped)
{
    engine::RefPtr<BattleObject> other(BattleObject::create());
    obj->InitBattleID();
    other->InitBattleID();
    EXPECT_GT(obj->mBattleID, 0);
    // Numbers are handed out in sequence, so this holds only because the two InitBattleID calls
    // follow each other directly.
    EXPECT_EQ(other->mBattleID, obj->mBattleID + 1);
    EXPECT_EQ(obj->mHP, 0);
    EXPECT_EQ(obj->mMaxHP, 99999999);
    EXPECT_EQ(obj->GetAttack().mAttack, 0);

    Node* parent = Node::create();
    parent->addChild(node.get());
    // Takes the node off its parent at once. The fixture's RefPtr keeps the node alive, so its
    // parent can still be read afterwards.
    obj->DestroySelf();
    EXPECT_EQ(node->getParent(), nullptr);
}

} // namespace
