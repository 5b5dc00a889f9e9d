// The battle's effects inside a running battle of a level without a script
// (nothing spawns by itself): how long each lives, that pooled nodes come
// back free and are reused, the overlays, the face bubble, the scrolling
// background and the laser beam, and values that must not break them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/EnemyLaserFx.h"
#include "battle/FaceAnimation.h"
#include "battle/FlyGold.h"
#include "battle/FlyPiece.h"
#include "battle/GameMainManager.h"
#include "battle/GameObjectPool.h"
#include "battle/PlayerLogic.h"
#include "battle/RepeatBG.h"
#include "battle/ScreenBloodFX.h"
#include "battle_ui/HudFixture.h"
#include "data/GameDataCenter.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrame.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmAutoScale.h"

using engine::Node;
using engine::Vec2;

namespace {

// Drives the battle's effects through GameMainManager and reads the outcome from the scene nodes
// and the shared GameObjectPool. SetUp boots the game and starts the quiet level; a test then
// creates an effect, advances with Step by a count from Frames, and checks parents, positions and
// pool counts. A null parent with an unchanged object count means the effect ended and its node
// waits for reuse. Node pointers are read again after detaching, which works because the pool or a
// RefPtr still holds the node. The table test of background sizes needs no battle.
constexpr int kEmptyLevel = 77; // a quiet script (tests/fixtures/battle_quiet), no level record

// Converts seconds to steps at 45 a second, rounding up so that a wait is not cut short: 0.15 s is
// 6.75 steps and becomes 7. Waits added together therefore run slightly long, such as 0.5 s and
// 0.55 s giving 23 + 25 = 48 steps.
int Frames(float seconds)
{
    return static_cast<int>(std::ceil(seconds * 45.f));
}

// Holds one running battle and the pool its effects come from. Both pointers are borrowed, and the
// tests count pooled nodes from zero, so they rely on starting with an empty pool.
class BattleEffectsTest : public kftest::HudTest {
protected:
    // Boot has to come before StartBattle, which needs the game up. The ASSERTs matter here: a
    // fatal failure in SetUp makes GoogleTest skip the test body, so the tests use m and its game
    // layer without checking them again.
    void SetUp() override
    {
        Boot();
        m = StartBattle(kEmptyLevel);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->mGameLayer, nullptr);
        pool = GameObjectPool::getInstance();
    }
    // Dangles once the battle scene is left; a test that goes on afterwards must assign the
    // manager of the next battle first.
    GameMainManager* m = nullptr;
    GameObjectPool* pool = nullptr;
};

TEST_F(BattleEffectsTest, ExplosionPlaysItsKindAndReturnsToThePool)
{
    // Kind 0 has to be refused before a node is taken from the pool, hence the check on the object
    // count and not on visibility.
    m->CreateBoomFX(Vec2(300, 200), 0);
    EXPECT_EQ(pool->GetObjectCount("BoomFX"), 0u) << "kind 0 shows nothing";

    m->CreateBoomFX(Vec2(300, 200), 3);
    ASSERT_EQ(pool->GetObjectCount("BoomFX"), 1u);
    auto* boom = dynamic_cast<skeleton::Armature*>(pool->GetObjects("BoomFX")[0]);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->getParent(), m->mGameLayer);
    EXPECT_EQ(boom->getLocalZOrder(), 10);
    ASSERT_NE(boom->getAnimation()->getLastAnimationState(), nullptr);
    EXPECT_EQ(boom->getAnimation()->getLastAnimationState()->getName(), "boom3");

    Step(Frames(3.f));
    EXPECT_EQ(boom->getParent(), nullptr) << "a finished explosion is detached";
    EXPECT_EQ(pool->GetFreeCount("BoomFX"), 1u);
    // A different kind and place are used so that a reused node still carrying its old animation
    // or position would show up.
    m->CreateBoomFX(Vec2(500, 100), 5);
    EXPECT_EQ(pool->GetObjectCount("BoomFX"), 1u) << "the free explosion is reused";
    EXPECT_EQ(boom->getParent(), m->mGameLayer);
    EXPECT_EQ(boom->getAnimation()->getLastAnimationState()->getName(), "boom5");
    EXPECT_EQ(boom->getPosition(), Vec2(500, 100));
    EXPECT_EQ(pool->GetFreeCount("BoomFX"), 0u);

    // A kind without an animation would never finish: it shows nothing and the node stays free.
    Step(Frames(3.f));
    m->CreateBoomFX(Vec2(500, 100), 77);
    EXPECT_EQ(boom->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, DamageLabelsPopRiseAndComeBack)
{
    m->CreatePopLabel(Vec2(400, 300), "-12");
    // The text "b" selects the larger label: it lies one layer higher, 16 against 15, and peaks at
    // scale 1.5 where a plain number peaks at 0.75.
    m->CreatePopLabel(Vec2(420, 300), "b");
    ASSERT_EQ(pool->GetObjectCount("PopLabel"), 2u);
    auto* damage = dynamic_cast<engine::Label*>(pool->GetObjects("PopLabel")[0]);
    auto* critical = dynamic_cast<engine::Label*>(pool->GetObjects("PopLabel")[1]);
    ASSERT_TRUE(damage && critical);
    EXPECT_EQ(damage->getString(), "-12");
    EXPECT_EQ(damage->getLocalZOrder(), 15);
    EXPECT_EQ(critical->getLocalZOrder(), 16);
    // Seven steps reach the peak of the pop, so the scales are read before the labels shrink or
    // vanish. The 41 steps that follow bring the total to 48, just past one second, when both must
    // be gone.
    Step(Frames(0.15f));
    EXPECT_NEAR(damage->getScale(), 0.75f, 0.01f) << "pops to 1.5 times its 0.5";
    EXPECT_NEAR(critical->getScale(), 1.5f, 0.01f);
    Step(Frames(0.9f));
    EXPECT_EQ(damage->getParent(), nullptr);
    EXPECT_EQ(critical->getParent(), nullptr);

    m->CreatePopLabel(Vec2(100, 100), "-7");
    EXPECT_EQ(pool->GetObjectCount("PopLabel"), 2u);
    EXPECT_EQ(damage->getString(), "-7");
    // After 23 steps, about half a second, the label should have risen 30 units from its new
    // start, to 130. The tolerance of 3 absorbs the rounded step count, but not a leftover rise
    // from the first use.
    Step(Frames(0.5f));
    EXPECT_NEAR(damage->getPositionY(), 100.f + 100.f * 0.3f, 3.f)
        << "the last use's rise does not carry over";
}

// A storm of hits: past its cap each effect takes the place of the one that has been on the field longest,
// which starts over as the new one.
TEST_F(BattleEffectsTest, HitEffectsPastTheirCapRecycleTheOldest)
{
    struct Case {
        const char* key;
        size_t cap;
        // A plain function pointer, so the lambdas in the table cannot capture anything and the
        // battle is handed in as m.
        void (*make)(GameMainManager* m, float x);
    };
    const Case cases[] = {
        {"PopLabel", GameMainManager::kMaxPopLabels,
         [](GameMainManager* m, float x) { m->CreatePopLabel(Vec2(x, 300), "-3"); }},
        {"Fragment", GameMainManager::kMaxFlyPieces,
         [](GameMainManager* m, float x) { m->CreateFlyPiece(Vec2(x, 300)); }},
        {"BoomFX", GameMainManager::kMaxBoomFX,
         [](GameMainManager* m, float x) { m->CreateBoomFX(Vec2(x, 300), 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Fills the pool exactly to its cap. The remainder keeps x below 500, so the 777 used next
        // cannot be mistaken for a place left from this loop.
        for (size_t i = 0; i < c.cap; ++i)
            c.make(m, float(i % 500));
        Step(1);
        ASSERT_EQ(pool->GetBusyCount(c.key), c.cap);
        // The pool started empty and nothing has been recycled yet, so the list is still in order
        // of creation: index 0 is the oldest and index 1 is next in line.
        Node* first = pool->GetObjects(c.key)[0];
        Node* second = pool->GetObjects(c.key)[1];
        EXPECT_EQ(pool->GetOldestBusy(c.key), first);
        c.make(m, 777.f);
        EXPECT_EQ(pool->GetObjectCount(c.key), c.cap) << "nothing new is made at the cap";
        EXPECT_EQ(pool->GetBusyCount(c.key), c.cap);
        EXPECT_EQ(first->getParent(), m->mGameLayer);
        // Read before another step passes, so even a moving fragment must still be exactly where
        // it was started.
        EXPECT_EQ(first->getPosition(), Vec2(777.f, 300)) << "the oldest starts over where the new one is";
        EXPECT_EQ(pool->GetOldestBusy(c.key), second);
        // Many times the cap in one frame still holds the cap.
        for (size_t i = 0; i < 3 * c.cap; ++i)
            c.make(m, 600.f);
        EXPECT_EQ(pool->GetObjectCount(c.key), c.cap);
        Step(1);
        // An upper bound and not equality, as effects may finish during the step and become free.
        EXPECT_LE(pool->GetBusyCount(c.key), c.cap);
    }
    // A recycled damage number rises as a new one does, from its new place, and leaves after its second.
    auto* label = dynamic_cast<engine::Label*>(pool->GetOldestBusy("PopLabel"));
    // The labels remade in the first round have aged only five steps by now, well under their
    // second, so a busy one must still exist.
    ASSERT_NE(label, nullptr);
    m->CreatePopLabel(Vec2(100, 100), "-9");
    EXPECT_EQ(label->getString(), "-9");
    // 23 steps give the rise of 30 units, and 25 more make 48, just past one second. A recycled
    // label that kept its old age would leave too early, and one that kept its old movement would
    // miss 130.
    Step(Frames(0.5f));
    EXPECT_NEAR(label->getPositionY(), 100.f + 100.f * 0.3f, 3.f);
    Step(Frames(0.55f));
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, DebrisFliesOffAndIsReused)
{
    m->CreateFlyPiece(Vec2(600, 300));
    ASSERT_EQ(pool->GetObjectCount("Fragment"), 1u);
    Node* piece = pool->GetObjects("Fragment")[0];
    EXPECT_EQ(piece->getLocalZOrder(), 5);
    EXPECT_NE(piece->getComponent("FlyPiece"), nullptr);
    // A piece that bounced off the right edge drifts back at 100 to 300 units a second.
    Step(Frames(14.f));
    // Fourteen seconds suit even the slowest return: at 100 units a second a piece covers 1400
    // units.
    EXPECT_EQ(piece->getParent(), nullptr) << "debris leaves the field by the bottom or the left";
    m->CreateFlyPiece(Vec2(600, 300));
    EXPECT_EQ(pool->GetObjectCount("Fragment"), 1u);
    EXPECT_EQ(piece->getParent(), m->mGameLayer);
    EXPECT_EQ(piece->getLocalZOrder(), 5) << "a bounced piece comes back in front";
}

TEST_F(BattleEffectsTest, CoinPaysOnlyOnArrivalThenIsReused)
{
    GameDataCenter* data = GameDataCenter::getInstance();
    const int before = data->getGold();
    // The coin is a child of the manager's own node and not of the game layer, so shaking or
    // moving the field does not carry it along.
    m->CreateFlyGold(Vec2(700, 250), 5);
    ASSERT_EQ(pool->GetObjectCount("FlyGold"), 1u);
    Node* coin = pool->GetObjects("FlyGold")[0];
    // The component is fetched once and read again after landing and after reuse, since the pool
    // hands back the same node with the same FlyGold on it.
    auto* fly = dynamic_cast<FlyGold*>(coin->getComponent("FlyGold"));
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(coin->getParent(), m->getOwner());
    EXPECT_EQ(coin->getLocalZOrder(), 1010);
    Step(2);
    EXPECT_EQ(data->getGold(), before) << "a coin in flight costs and pays nothing";
    EXPECT_EQ(fly->mFlyPhase, 0);

    int frames = 0;
    // The limit of 225 steps turns a coin that never lands into a failed check instead of an
    // endless loop.
    while (coin->getParent() && frames < Frames(5.f)) {
        Step();
        ++frames;
    }
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(fly->mFlyPhase, 2);
    EXPECT_EQ(data->getGold(), before + 5);
    ASSERT_NE(m->mFaceAnimation, nullptr);
    EXPECT_EQ(m->mFaceAnimation->mFaceKind, 1) << "the happy face for a coin";
    ASSERT_NE(Hud()->GetGoldLabel(), nullptr);
    EXPECT_EQ(Hud()->GetGoldLabel()->getString(), std::to_string(before + 5));

    m->CreateFlyGold(Vec2(700, 250), 2);
    EXPECT_EQ(pool->GetObjectCount("FlyGold"), 1u);
    EXPECT_EQ(fly->mGoldValue, 2);
    EXPECT_EQ(fly->mFlyPhase, 0) << "a reused coin jumps anew";
}

TEST_F(BattleEffectsTest, PricePopUpVanishesAfterItsMoment)
{
    // CreatePopPrice returns a node without attaching it, so the test adds it to the HUD itself.
    // The RefPtr keeps it alive after it removes itself, so that its parent can still be read.
    engine::RefPtr<Node> pop(m->CreatePopPrice(1, -60));
    ASSERT_NE(pop.get(), nullptr);
    auto* label = dynamic_cast<engine::Label*>(pop->getChildByName("Label_Price"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "-60");
    Hud()->GetHudNode()->addChild(pop.get(), 10);
    // Brackets the lifetime: still attached after 23 steps, gone after 9 more, which is about 0.71
    // s.
    Step(Frames(0.5f));
    EXPECT_NE(pop->getParent(), nullptr);
    Step(Frames(0.2f));
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, BloodPulsesByHealthAndHidesWhenHealed)
{
    struct Case {
        float health;
        int low, high; ///< opacity range of the pulse; 0, 0 for hidden
    };
    // The cases share one battle and their order counts: 0.4 comes straight after a visible pulse,
    // so it proves that the overlay fades out, and that the limit itself counts as healthy. NAN
    // must hide it too.
    const Case cases[] = {{0.15f, 120, 200}, {0.35f, 80, 150}, {0.4f, 0, 0}, {0.9f, 0, 0}, {NAN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        m->UpdateBloodFX(c.health);
        ASSERT_NE(m->mBloodScreen, nullptr);
        // Starts with the range inside out, so the first sample sets both ends. Three seconds of
        // samples then catch the pulse near its lowest and highest opacity.
        int lo = 255, hi = 0;
        Step(Frames(1.f)); // settle into the band
        for (int f = 0; f < Frames(3.f); ++f) {
            Step();
            lo = std::min<int>(lo, m->mBloodScreen->getOpacity());
            hi = std::max<int>(hi, m->mBloodScreen->getOpacity());
        }
        EXPECT_NEAR(lo, c.low, 8);
        EXPECT_NEAR(hi, c.high, 8);
    }
    EXPECT_EQ(m->mBloodScreen->getLocalZOrder(), 1501);
    // Checks the scaled width, not the raw picture size: the overlay must span the whole automatic
    // width.
    EXPECT_NEAR(m->mBloodScreen->getContentSize().width * m->mBloodScreen->getScaleX(),
                YmAutoScale::mAutoWidth, 1.f);
}

TEST_F(BattleEffectsTest, FaceBubbleShowsTwoSecondsOnTheShip)
{
    ASSERT_NE(m->mPlayer, nullptr);
    m->ShowFace(3);
    ASSERT_NE(m->mFaceAnimation, nullptr);
    Node* bubble = m->mFaceAnimation->getOwner();
    EXPECT_EQ(bubble->getParent(), m->mPlayer->getOwner());
    Step(Frames(1.f));
    m->ShowFace(3); // the same face again restarts its time without a pop
    EXPECT_FLOAT_EQ(m->mFaceAnimation->mFaceSprite->getScale(), 1.f);
    // By now 113 steps, about 2.5 s, have passed since the first call but only 68 since the
    // second, so a bubble still on the ship proves the restart. The next 27 make 95 since the
    // second, past two seconds.
    Step(Frames(1.5f));
    EXPECT_EQ(bubble->getParent(), m->mPlayer->getOwner());
    Step(Frames(0.6f));
    EXPECT_EQ(bubble->getParent(), nullptr);
    EXPECT_EQ(m->mFaceAnimation->mFaceKind, -1);
    m->ShowFace(2);
    EXPECT_EQ(bubble->getParent(), m->mPlayer->getOwner()) << "the kept bubble comes back";
    EXPECT_FLOAT_EQ(m->mFaceAnimation->mFaceSprite->getScale(), 0.5f) << "a new face pops";
}

TEST_F(BattleEffectsTest, ShakeReturnsTheFieldToRest)
{
    // Starts the field 50 units away from rest. A shake that worked relative to the current place
    // would stay out there, so staying within 10.5 of the origin shows that it is centred on (0,
    // 0).
    m->mGameLayer->setPosition(30, 40);
    m->ShakeScreen();
    // The second shake begins while the first is running; overlapping shakes must not leave an
    // offset behind.
    m->ShakeScreen();
    Step(Frames(0.1f));
    EXPECT_LE(m->mGameLayer->getPosition().distance(Vec2(0, 0)), 10.5f);
    Step(Frames(0.2f));
    EXPECT_EQ(m->mGameLayer->getPosition(), Vec2(0, 0));
}

TEST_F(BattleEffectsTest, ComboBannerLeavesWhenDone)
{
    m->CreateComboAward();
    Node* banner = nullptr;
    // The banner has no pointer of its own to read, so it is found by its z order of 1020 among
    // the manager's children.
    for (Node* child : m->getOwner()->getChildren())
        if (child->getLocalZOrder() == 1020) banner = child;
    ASSERT_NE(banner, nullptr);
    // Without this reference the banner could be freed when it leaves the scene, and reading its
    // parent would touch freed memory.
    engine::RefPtr<Node> keep(banner);
    Step(Frames(4.f));
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, GiftItemFliesToTheShipAndIsUsed)
{
    // Grants the item first, as its use on arrival is what the test observes.
    GameDataCenter::getInstance()->addItemLevel(202, 1);
    ASSERT_FLOAT_EQ(m->mSlowTimeLeft, 0.f);
    m->CreateFlyGiftItem(Vec2(800, 300), 202);
    Step(Frames(1.5f));
    EXPECT_GT(m->mSlowTimeLeft, 0.f) << "the slow-time item took effect on arrival";
    for (Node* child : m->mGameLayer->getChildren())
        EXPECT_EQ(child->getComponent("FlyGiftItem"), nullptr) << "the icon left the field";
}

TEST_F(BattleEffectsTest, GiftItemWithoutItsIconIsUsedAtOnce)
{
    GameDataCenter::getInstance()->addItemLevel(202, 1);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Keeps the frame alive while the cache has let go of it, so the very same one can be put
    // back.
    engine::RefPtr<engine::SpriteFrame> icon(frames->getSpriteFrameByName("Icon_Item_202"));
    ASSERT_NE(icon.get(), nullptr);
    frames->removeSpriteFrameByName("Icon_Item_202");
    m->CreateFlyGiftItem(Vec2(800, 300), 202);
    frames->addSpriteFrame(icon.get(), "Icon_Item_202"); // later tests in this process read it
    // No step has run since the call, so the item must have been used inside CreateFlyGiftItem and
    // not by a later flight.
    EXPECT_GT(m->mSlowTimeLeft, 0.f) << "not lost with its picture";
    m->CreateFlyGiftItem(Vec2(800, 300), 299); // neither icon nor record: nothing, and no crash
    Step();
}

TEST_F(BattleEffectsTest, BackgroundScrollsAndWrapsFasterDuringAutomaticFire)
{
    // The desert floor: the layer of z -95 with its scroll.
    RepeatBG* floor = nullptr;
    for (Node* child : m->mGameLayer->getChildren())
        if (child->getLocalZOrder() == -95) floor = dynamic_cast<RepeatBG*>(child->getComponent("RepeatBG"));
    ASSERT_NE(floor, nullptr) << "a level without a record uses background 1";
    EXPECT_FLOAT_EQ(floor->mWrapDistance, 192.f);
    EXPECT_FLOAT_EQ(floor->mWrapX, -192.f);
    Node* node = floor->getOwner();
    node->setPositionX(0);
    Step(45);
    // Wrapping adds the wrap distance and does not reset to 0, so the overshoot is kept: 300 units
    // left passes -192 once and ends at -108.
    EXPECT_NEAR(node->getPositionX(), -300.f + 192.f, 1.f) << "one second at 3 x 100, wrapped once";
    node->setPositionX(0);
    // Long enough to outlast the 45 steps measured. At 900 units the floor wraps four times and
    // ends at -900 + 768 = -132.
    m->mPlayer->mAutoShootTime = 100.f;
    Step(45);
    EXPECT_NEAR(node->getPositionX(), -900.f + 4 * 192.f, 1.f) << "one second at 9 x 100, wrapped each time";
}

// Run under the sanitizer build: effects still in flight when the battle is left must touch nothing freed.
TEST_F(BattleEffectsTest, LeavingTheBattleMidEffectTouchesNothingFreed)
{
    for (int k = 0; k < 3; ++k) {
        m->CreatePopLabel(Vec2(300 + 50 * k, 300), "-9");
        m->CreateFlyGold(Vec2(500, 250), 1);
        m->CreateFlyPiece(Vec2(600, 300));
        m->CreateBoomFX(Vec2(400, 200), 2);
    }
    m->ShowFace(1);
    m->UpdateBloodFX(0.1f);
    m->CreateComboAward();
    Hud()->PopKill();
    Hud()->PlayGoldFX();
    Step(5);
    // Leaves with all these effects unfinished. The 90 steps afterwards give late actions and
    // callbacks two seconds in which to reach for something already gone.
    SceneManager::getInstance()->LoadScene(ESceneName::Title);
    Step(90);
    EXPECT_EQ(GameMainManager::getInstance(), nullptr);
    EXPECT_TRUE(pool->IsEmpty());
    // And a new battle builds its effects anew.
    m = StartBattle(kEmptyLevel);
    ASSERT_NE(m, nullptr);
    m->CreatePopLabel(Vec2(300, 300), "-1");
    EXPECT_EQ(pool->GetObjectCount("PopLabel"), 1u);
    Step(60);
}

// Values outside 1 to 3 fall back to background 1, so 0, 4 and -3 all get its 192 by 182 tile.
// That width is also the wrap distance expected of the floor in the scrolling test.
TEST(RepeatBGValues, BackgroundIndexAndFloorTiles)
{
    struct Case {
        int value, index;
        float w, h;
    };
    const Case cases[] = {{1, 1, 192, 182}, {2, 2, 192, 182}, {3, 3, 259, 220},
                          {0, 1, 192, 182}, {4, 1, 192, 182}, {-3, 1, 192, 182}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const int index = RepeatBG::BackgroundIndex(c.value);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(RepeatBG::FloorTileSize(index), engine::Size(c.w, c.h));
    }
}

TEST_F(BattleEffectsTest, LaserBeamFollowsItsLengthAndRefusesBrokenOnes)
{
    Node* holder = Node::create();
    EnemyLaserFx* fx = EnemyLaserFx::create();
    holder->addComponent(fx);
    m->mGameLayer->addChild(holder);
    ASSERT_NE(fx->mBeam, nullptr);
    ASSERT_NE(fx->mLaserEnd, nullptr);
    // The angle turns the holder node while the length stretches the beam's texture rectangle and
    // moves the end piece, so the three are checked separately.
    fx->UpdateLaser(300, 30);
    EXPECT_FLOAT_EQ(fx->mLaserEnd->getPositionX(), 300.f);
    EXPECT_FLOAT_EQ(holder->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(fx->mBeam->getTextureRect().size.width, 300.f);
    EXPECT_FLOAT_EQ(fx->mBeam->getTextureRect().size.height, EnemyLaserFx::kBeamHeight);
    // A negative or non-finite length collapses the beam to 0, while the NAN angle is ignored and
    // the holder keeps its last good 30 degrees.
    for (float bad : {-40.f, NAN, INFINITY}) {
        fx->UpdateLaser(bad, NAN);
        EXPECT_FLOAT_EQ(fx->mBeam->getTextureRect().size.width, 0.f);
        EXPECT_FLOAT_EQ(fx->mLaserEnd->getPositionX(), 0.f);
        EXPECT_FLOAT_EQ(holder->getRotation(), 30.f);
    }
    fx->HideLaser();
    EXPECT_FALSE(fx->mBeam->isVisible());
    fx->ShowLaser();
    EXPECT_TRUE(fx->mLaserStart->isVisible());
    Step();
}

} // namespace
