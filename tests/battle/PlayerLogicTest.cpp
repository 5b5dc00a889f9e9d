#include <gtest/gtest.h>

#include "ShipTestSupport.h"
#include "battle/FaceAnimation.h"
#include "battle/GameObjectPool.h"
#include "battle/LevelDataCenter.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "data/TableManager.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "framework/ResourceManager.h"
#include "framework/YmCollider.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmUtils.h"
#include "support/Harness.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

/// A ship that is on no node: the slot and health rules without a scene.
class PlayerLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableManager::CheckWeapon();
        TableManager::CheckBoat();
        ship = RefPtr<PlayerLogic>(PlayerLogic::create());
        LevelDataCenter::getInstance()->mLowHPPkgShown = false;
    }
    void Unlock(std::initializer_list<int> ids)
    {
        for (int id : ids)
            if (profile->getWeaponLevel(id) < 1) profile->addWeaponLevel(id, 1);
    }
    int SlotID(int slot) const
    {
        PlayerWeapon* w = ship->GetSlotWeapon(slot);
        return w ? w->mWeaponID : 0;
    }

    kftest::Harness h;
    shiptest::ScopedProfile profile;
    RefPtr<PlayerLogic> ship;
};

// Replacing the weapon of the slot in use must leave the ship firing the new weapon, never the deleted one.
TEST_F(PlayerLogicTest, ReplacingTheCurrentSlotRepointsTheCurrentWeapon)
{
    ship->SetSlotWeaponID(1, 101, 1);
    ship->SetSlotWeaponID(2, 102, 1);
    ship->ChangeWeapon(2);
    ASSERT_EQ(ship->mCurWeapon, ship->GetSlotWeapon(2));
    ASSERT_TRUE(ship->mCurWeapon->Shoot());

    ship->SetSlotWeaponID(2, 104, 2); // e.g. a roll hands out the spread gun into the selected slot
    ASSERT_NE(ship->mCurWeapon, nullptr);
    EXPECT_EQ(ship->mCurWeapon, ship->GetSlotWeapon(2));
    EXPECT_EQ(ship->mCurWeapon->mWeaponID, 104);
    EXPECT_EQ(ship->mCurWeapon->mBulletCount, ship->mCurWeapon->mBulletMax); // a fresh weapon
    EXPECT_TRUE(ship->mCurWeapon->Shoot());
    EXPECT_EQ(ship->GetCurSlot(), 2);

    ship->SetSlotWeaponID(1, 103, 1); // another slot: the current weapon stays
    EXPECT_EQ(ship->mCurWeapon, ship->GetSlotWeapon(2));
    ship->SetSlotWeaponID(0, 101, 1); // outside 1..5: ignored
    ship->SetSlotWeaponID(6, 101, 1);
    EXPECT_EQ(SlotID(1), 103);
}

TEST_F(PlayerLogicTest, ChangeWeaponIgnoresEmptyAndUnknownSlots)
{
    ship->SetSlotWeaponID(3, 103, 1);
    ship->ChangeWeapon(1);
    EXPECT_EQ(ship->mCurWeapon, nullptr);
    ship->ChangeWeapon(3);
    PlayerWeapon* w = ship->mCurWeapon;
    ASSERT_NE(w, nullptr);
    for (int slot : {0, 1, 2, 4, 5, 6, -1})
        ship->ChangeWeapon(slot);
    EXPECT_EQ(ship->mCurWeapon, w);
    EXPECT_EQ(ship->GetSlotWeapon(0), nullptr);
    EXPECT_EQ(ship->GetSlotWeapon(6), nullptr);
}

// Slots follow the battle's weapon list: locked weapons leave their slot empty; the default weapon is taken.
TEST_F(PlayerLogicTest, SlotsFromTheSelectionSkipLockedWeapons)
{
    Unlock({101, 102, 104});
    profile->setEnquipWeapon(0, 104);
    profile->setEnquipWeapon(1, 101);
    profile->setDefaultWeapon(101);
    LevelDataCenter::getInstance()->InitSelectWeapon(); // 104 101 102 103 105
    ship->InitWeaponWithSelect();
    EXPECT_EQ(SlotID(1), 104);
    EXPECT_EQ(SlotID(2), 101);
    EXPECT_EQ(SlotID(3), 102);
    EXPECT_EQ(SlotID(4), 0); // 103 locked
    EXPECT_EQ(SlotID(5), 0); // 105 locked
    EXPECT_EQ(ship->GetCurSlot(), 2);

    // Rebuilt slots: the weapon in use is the new one of its slot, never a deleted one.
    profile->setDefaultWeapon(104);
    ship->InitWeaponWithSelect();
    EXPECT_EQ(ship->GetCurSlot(), 1);
    EXPECT_EQ(ship->mCurWeapon, ship->GetSlotWeapon(1));
}

// A package puts 104 into the selected slot 2: the current weapon is the new 104, unchanged slots keep their
// magazines, and weapons no longer listed are gone.
TEST_F(PlayerLogicTest, UpdatingTheSelectionRepointsAndKeepsUnchangedWeapons)
{
    Unlock({101, 102});
    profile->setEnquipWeapon(0, 101);
    profile->setEnquipWeapon(1, 102);
    LevelDataCenter::getInstance()->InitSelectWeapon(); // 101 102 103 104 105
    ship->InitWeaponWithSelect();
    ship->ChangeWeapon(1);
    ASSERT_TRUE(ship->GetSlotWeapon(1)->Shoot());
    const int left101 = ship->GetSlotWeapon(1)->mBulletCount;
    PlayerWeapon* keep101 = ship->GetSlotWeapon(1);
    ship->ChangeWeapon(2);
    ASSERT_EQ(SlotID(2), 102);

    Unlock({104});
    profile->setEnquipWeapon(1, 104); // 101 104 102 103 105
    ship->UpdateWeaponWithSelect();
    EXPECT_EQ(SlotID(1), 101);
    EXPECT_EQ(ship->GetSlotWeapon(1), keep101);
    EXPECT_EQ(ship->GetSlotWeapon(1)->mBulletCount, left101);
    EXPECT_EQ(SlotID(2), 104);
    EXPECT_EQ(SlotID(3), 102);
    EXPECT_EQ(SlotID(4), 0);
    EXPECT_EQ(SlotID(5), 0);
    ASSERT_NE(ship->mCurWeapon, nullptr);
    EXPECT_EQ(ship->mCurWeapon, ship->GetSlotWeapon(2));
    EXPECT_EQ(ship->mCurWeapon->mWeaponID, 104);
    EXPECT_TRUE(ship->mCurWeapon->Shoot());
}

TEST_F(PlayerLogicTest, TutorialGivesAllFiveWeaponsAndSelectsTheFirst)
{
    ship->InitWeaponWithTutorial();
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(SlotID(k), 100 + k);
    EXPECT_EQ(ship->GetCurSlot(), 1);
}

TEST_F(PlayerLogicTest, HealthPercentAndHealingCap)
{
    ship->mMaxHP = 200;
    ship->mHP = 50;
    EXPECT_FLOAT_EQ(ship->GetHPPercent(), 0.25f);
    ship->AddHP(500);
    EXPECT_EQ(ship->mHP, 200);
    ship->mMaxHP = 0; // no division by zero from a record without health
    ship->mHP = 0;
    EXPECT_EQ(ship->GetHPPercent(), 0.f);
}

/// The ship with a battle manager (not on a node) that takes its faces, offers and death.
class ShipInBattleTest : public PlayerLogicTest {
protected:
    void SetUp() override
    {
        PlayerLogicTest::SetUp();
        manager->mPlayer = ship.get();
        ship->SetBattle(manager.get(), manager.get(), manager.get()); // as the manager hands it over
        manager->mGameMode = EGameMode::Normal;
        ship->mMaxHP = 100;
        ship->mHP = 60;
    }
    int Face() { return manager->mFaceAnimation ? manager->mFaceAnimation->mFaceKind : -1; }
    shiptest::ScopedManager manager;
};

// From 60 % to 45 %: the low-health offer (once per battle) and no face; later hits show face 3.
TEST_F(ShipInBattleTest, LowHealthOfferComesOnceAndWithoutAFace)
{
    LevelDataCenter* level = LevelDataCenter::getInstance();
    ship->Attacked(15);
    EXPECT_EQ(ship->mHP, 45);
    EXPECT_TRUE(level->mLowHPPkgShown);
    EXPECT_EQ(Face(), -1);
    ship->Attacked(5);
    EXPECT_EQ(ship->mHP, 40);
    EXPECT_EQ(Face(), 3);
}

TEST_F(ShipInBattleTest, OwningPackage18OrTheTutorialShowsTheFaceInstead)
{
    manager->mGameMode = EGameMode::Tutorial;
    ship->Attacked(15);
    EXPECT_FALSE(LevelDataCenter::getInstance()->mLowHPPkgShown);
    EXPECT_EQ(Face(), 3);
}

TEST_F(ShipInBattleTest, DestroyedOnceAndOnlyWhileTheBattleIsPlayed)
{
    manager->mGameState = EGameState::Won; // won: a late enemy shot changes nothing
    ship->Attacked(100);
    EXPECT_EQ(ship->mHP, 60);
    manager->mGameState = EGameState::Playing;
    ship->Attacked(100);
    EXPECT_EQ(ship->mHP, 0);
    EXPECT_EQ(Face(), 4);
    ship->Attacked(100); // already destroyed
    EXPECT_EQ(ship->mHP, 0);
}

// ---------------------------------------------------------------- the ship in a running scene

/// A battle layer in a running scene with the ship on its node, built as the manager places it.
class ShipSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TableManager::CheckWeapon();
        TableManager::CheckBoat();
        GameObjectPool::getInstance()->ClearPool();
        ResourceManager::PreloadSkeletonsGame();
        YmScene* scene = YmEngine::getInstance()->createComponentScene(nullptr);
        scene->mMainLayer->addChild(manager.Layer());
        shipNode = Node::create();
        shipNode->setPosition(123, 317);
        if (skeleton::Armature* body = YmUtils::BuildSkeletonArmature("PlayerShip_301")) {
            body->setName("Animation");
            body->setPositionY(-200);
            shipNode->addChild(body);
        }
        ship = PlayerLogic::create();
        ship->SetBattle(manager.get(), manager.get(), manager.get()); // as the manager hands it over
        shipNode->addComponent(ship);
        manager.Layer()->addChild(shipNode);
        manager->mPlayer = ship;
        manager->mPlayerPos = shipNode->getPosition();
        YmEngine::getInstance()->loadScene(scene);
        h.Step(2);
    }
    void TearDown() override
    {
        YmEngine::getInstance()->loadScene(YmEngine::getInstance()->createComponentScene(nullptr));
        h.Step(2);
        GameObjectPool::getInstance()->ClearPool();
        auto& table = *TableManager::mBattleWeapon;
        table.erase(kOddWeapon);
    }
    /// Holds a finger at p for frames, then lifts it.
    void Hold(const Vec2& p, int frames)
    {
        h.TouchDown(p);
        h.Step(frames);
        h.TouchUp(p);
        h.Step();
    }
    std::vector<PlayerBullet*> Bullets()
    {
        std::vector<PlayerBullet*> out;
        for (Node* n : manager.Layer()->getChildren())
            for (engine::Component* c : n->getComponents())
                if (auto* b = dynamic_cast<PlayerBullet*>(c)) out.push_back(b);
        return out;
    }

    static constexpr int kOddWeapon = 199;
    kftest::Harness h;
    shiptest::ScopedProfile profile;
    shiptest::ScopedManager manager;
    Node* shipNode = nullptr;
    PlayerLogic* ship = nullptr;
};

TEST_F(ShipSceneTest, BuildsItsRidersOnEntering)
{
    EXPECT_EQ(ship->mHP, ship->mMaxHP);
    EXPECT_GT(ship->mMaxHP, 0);
    ASSERT_NE(ship->mRoleArmature, nullptr);
    ASSERT_NE(ship->mGunArmature, nullptr);
    EXPECT_EQ(ship->mRoleArmature->getParent(), shipNode);
    EXPECT_EQ(ship->mGunArmature->getParent()->getParent(), shipNode);
    ASSERT_NE(ship->mGunArmature->getBone("gun"), nullptr);
    EXPECT_FALSE(ship->mGunArmature->getBone("gun")->isVisible()); // until a weapon is chosen
    ship->SetSlotWeaponID(1, 101, 1);
    ship->ChangeWeapon(1);
    EXPECT_TRUE(ship->mGunArmature->getBone("gun")->isVisible());
}

// The ship's own strip (x up to 250) never fires; beyond it a held finger fires, aimed there.
TEST_F(ShipSceneTest, FingerFiresOnlyBeyondTheShipStrip)
{
    ship->SetSlotWeaponID(1, 101, 1);
    ship->ChangeWeapon(1);
    PlayerWeapon* w = ship->mCurWeapon;
    const int full = w->mBulletCount;

    Hold(Vec2(250, 300), 5);
    EXPECT_EQ(w->mBulletCount, full);
    EXPECT_TRUE(Bullets().empty());

    h.TouchDown(Vec2(251, 300));
    h.Step();
    EXPECT_EQ(w->mBulletCount, full - 1);
    std::vector<PlayerBullet*> shot = Bullets();
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->mTouchPoint.y, shot[0]->mTouchPoint.y); // not NaN
    // Moved from where it was made to the muzzle of the gun.
    EXPECT_NE(shot[0]->getOwner()->getPosition(), manager->mPlayerPos + Vec2(110, -30));
    EXPECT_LT(shot[0]->getOwner()->getPosition().distance(shipNode->getPosition()), 260.f);
    h.TouchUp(Vec2(251, 300));
    h.Step();
}

TEST_F(ShipSceneTest, TouchOnAColliderDoesNotFire)
{
    ship->SetSlotWeaponID(1, 101, 1);
    ship->ChangeWeapon(1);
    const int full = ship->mCurWeapon->mBulletCount;
    Node* button = Node::create();
    button->setContentSize(engine::Size(100, 100));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(700, 300);
    button->addComponent(YmCollider::create());
    YmEngine::getInstance()->getCurrentScene()->mMainLayer->addChild(button);
    h.Step();

    Hold(Vec2(700, 300), 5);
    EXPECT_EQ(ship->mCurWeapon->mBulletCount, full);
    Hold(Vec2(500, 300), 1);
    EXPECT_EQ(ship->mCurWeapon->mBulletCount, full - 1);
}

TEST_F(ShipSceneTest, SpreadGunFiresThreeBulletsEightDegreesApart)
{
    ship->SetSlotWeaponID(1, 104, 1);
    ship->ChangeWeapon(1);
    const Vec2 p(700, 400);
    h.TouchDown(p);
    h.Step();
    std::vector<PlayerBullet*> shot = Bullets();
    ASSERT_EQ(shot.size(), 3u);
    const Vec2 s = shipNode->getPosition();
    for (float a : {8.f, -8.f}) {
        const Vec2 want = YmUtils::RotatePoint(s, p, a);
        bool found = false;
        for (PlayerBullet* b : shot)
            found = found || b->mTouchPoint.distance(want) < 0.01f;
        EXPECT_TRUE(found) << a;
    }
    h.TouchUp(p);
    h.Step();
}

// A record whose bullet kind makes no bullet: nothing leaves, no bullet is spent, no pooled node is taken.
TEST_F(ShipSceneTest, WeaponWithoutABulletKindFiresNothing)
{
    engine::ValueMap cells;
    for (auto kv : std::map<std::string, std::string>{{"mID", "199"},
                                                      {"mLevel", "1"},
                                                      {"mAttack", "10"},
                                                      {"mBulletLogic", "9"},
                                                      {"mShootRate", "0.1"},
                                                      {"mMaxBulletCount", "10"},
                                                      {"mReloadType", "2"}})
        cells[kv.first] = engine::Value(kv.second);
    (*TableManager::mBattleWeapon)[kOddWeapon][1] = std::make_unique<TBWeapon>(cells);
    ship->SetSlotWeaponID(1, kOddWeapon, 1);
    ship->ChangeWeapon(1);
    Hold(Vec2(600, 300), 10);
    EXPECT_EQ(ship->mCurWeapon->mBulletCount, 10);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(GameObjectPool::getInstance()->GetObjectCount("PlayerBullet"), 0u);
}

TEST_F(ShipSceneTest, AutomaticFireTimeIsReplacedNotAddedAndShieldsTheShip)
{
    ship->SetAutoShootTime(4.f);
    h.Step(45); // one second
    EXPECT_NEAR(ship->mAutoShootTime, 3.f, 0.01f);
    ship->SetAutoShootTime(10.f);
    EXPECT_FLOAT_EQ(ship->mAutoShootTime, 10.f);
    // No time does nothing (it would open a shield that never closes).
    ship->SetAutoShootTime(0.f);
    ship->SetAutoShootTime(-3.f);
    EXPECT_FLOAT_EQ(ship->mAutoShootTime, 10.f);
    const int full = ship->mHP;
    ship->Attacked(50);
    EXPECT_EQ(ship->mHP, full);
    h.Step(451);
    EXPECT_LE(ship->mAutoShootTime, 0.f);
    EXPECT_EQ(ship->mShieldFX->getParent(), nullptr);
    ship->Attacked(50);
    EXPECT_EQ(ship->mHP, full - 50);
}

// Automatic fire aims at the nearest enemy by itself and the shot reaches it.
TEST_F(ShipSceneTest, AutomaticFireShootsTheNearestEnemy)
{
    ship->SetSlotWeaponID(1, 101, 1);
    ship->ChangeWeapon(1);
    shiptest::Target* far = manager.Add(shiptest::Target::Make(manager.Layer(), Vec2(900, 500), {80, 120}));
    shiptest::Target* near = manager.Add(shiptest::Target::Make(manager.Layer(), Vec2(600, 330), {80, 120}));
    ship->SetAutoShootTime(0.5f);
    ASSERT_NE(ship->mShieldFX, nullptr);
    EXPECT_EQ(ship->mShieldFX->getParent(), shipNode);
    h.Step(45);
    EXPECT_FALSE(near->mHits.empty());
    EXPECT_TRUE(far->mHits.empty());
    EXPECT_EQ(ship->mShieldFX->getParent(), nullptr); // time ran out: shield closed
    // Without a finger, no more shots once the time is over (bullets in flight may still land).
    h.Step(45);
    const size_t hits = near->mHits.size();
    h.Step(45);
    EXPECT_EQ(near->mHits.size(), hits);
}

} // namespace
