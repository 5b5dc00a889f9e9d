// The HUD's weapon and item buttons in a running battle, built from the real
// scene file and pressed with real taps: selection, locked weapons and their
// offers, item unlock, purchase and use, the pause and shop buttons, and
// names and records that point at nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleDialogs.h"
#include "battle/FaceAnimation.h"
#include "battle/GameMainManager.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerLogic.h"
#include "battle/PlayerWeapon.h"
#include "battle_ui/GameUIItemSlot.h"
#include "battle_ui/GameUIManager.h"
#include "battle_ui/GameUIWeaponSlot.h"
#include "battle_ui/HudFixture.h"
#include "data/GameDataCenter.h"
#include "data/TableCodes.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr int kEmptyLevel = 77; // a quiet script (tests/fixtures/battle_quiet): nothing spawns

class HudSlotsTest : public kftest::HudTest {
protected:
    /// Boots a new player, lets prepare change the profile, and starts the empty level.
    void Start(const std::function<void(GameDataCenter*)>& prepare = nullptr)
    {
        Boot();
        if (prepare) prepare(GameDataCenter::getInstance());
        m = StartBattle(kEmptyLevel);
        ASSERT_NE(m, nullptr);
        hud = Hud();
        ASSERT_NE(hud, nullptr);
    }
    /// A real tap on the centre of a HUD button.
    void TapNode(Node* node)
    {
        ASSERT_NE(node, nullptr);
        mHarness->Tap(node->convertToWorldSpaceAR(Vec2(0, 0)));
        Step();
    }
    Node* WeaponButton(int slot) const { return hud->GetWeaponSlot(slot)->getOwner(); }
    /// The slot showing weapon id (owned weapons come first, in the order they were won), or 0.
    int SlotOf(int id) const
    {
        for (int i = 1; i <= 5; ++i)
            if (hud->GetWeaponSlot(i)->mWeaponID == id) return i;
        return 0;
    }
    Node* ItemButton(int slot) const { return hud->GetItemSlot(slot)->getOwner(); }
    /// Closes every offer shown so far (the battle resumes).
    void CloseOffers()
    {
        auto open = std::move(mOffers.mOpen);
        mOffers.mOpen.clear();
        for (auto& close : open)
            if (close) close();
        Step();
    }
    int HudChildrenAtZ(int z) const
    {
        int n = 0;
        for (Node* child : hud->GetHudNode()->getChildren())
            n += child->getLocalZOrder() == z;
        return n;
    }

    GameMainManager* m = nullptr;
    GameUIManager* hud = nullptr;
};

TEST_F(HudSlotsTest, SceneFileGivesEverySlotAndWidget)
{
    Start();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        GameUIWeaponSlot* w = hud->GetWeaponSlot(i);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getOwner()->getName(), "Weapon_" + std::to_string(i));
        EXPECT_TRUE(w->mIcon && w->mBulletLabel && w->mBulletSprite);
        EXPECT_EQ(w->mWeaponID, 100 + i) << "a new player's slots: 101, then the weapons still to win";
        EXPECT_EQ(w->mUnlocked, i == 1);
        EXPECT_EQ(w->findChildNode("Sprite_Locker")->getOpacity(), i == 1 ? 0 : 255);
        EXPECT_EQ(w->mBulletLabel->getOpacity(), i == 1 ? 255 : 0);
    }
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        GameUIItemSlot* s = hud->GetItemSlot(j);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->mItemID, 200 + j);
        ASSERT_TRUE(s->mLocker && s->mCountLabel);
        EXPECT_EQ(s->mLocker->getOpacity(), j == 1 ? 0 : 255) << "a new player owns the repair kit only";
    }
    EXPECT_EQ(hud->mCurWeaponSlot, 1);
    EXPECT_EQ(hud->getCurrentWeaponBtn(), WeaponButton(1));
    EXPECT_EQ(hud->GetWeaponSlot(1)->mBulletLabel->getString(), "30/30");
    ASSERT_NE(hud->GetGoldLabel(), nullptr);
    auto* level = dynamic_cast<engine::Label*>(hud->findParentNode("Label_Level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "8-7") << "level 77 is the seventh of area 8";
}

TEST_F(HudSlotsTest, TapsSelectOwnedWeaponsAndOfferLockedOnes)
{
    Start([](GameDataCenter* d) { d->addWeaponLevel(103, 1); });
    ASSERT_EQ(SlotOf(103), 2) << "an owned weapon is equipped next to 101";
    ASSERT_TRUE(hud->GetWeaponSlot(2)->mUnlocked);

    TapNode(WeaponButton(2));
    EXPECT_EQ(hud->mCurWeaponSlot, 2);
    ASSERT_NE(m->mPlayer->mCurWeapon, nullptr);
    EXPECT_EQ(m->mPlayer->mCurWeapon->mWeaponID, 103);
    EXPECT_EQ(hud->GetWeaponSlot(1)->mSelectFloor->getParent(), nullptr) << "the old slot's glow is off";
    EXPECT_EQ(hud->GetWeaponSlot(2)->mSelectFloor->getParent(), WeaponButton(2));

    // The current button again: nothing restarts.
    Step(45);
    TapNode(WeaponButton(2));
    EXPECT_FLOAT_EQ(hud->GetWeaponSlot(2)->mIcon->getScale(), 1.2f);
    EXPECT_TRUE(mOffers.mShown.empty());

    // Locked weapons offer the package holding them and keep the weapon.
    struct Case {
        int slot, pkg; ///< slot: the weapon
    };
    for (Case c : {Case{102, 13}, Case{104, 11}, Case{105, 12}}) {
        SCOPED_TRACE(c.slot);
        mOffers.mShown.clear();
        TapNode(WeaponButton(SlotOf(c.slot)));
        EXPECT_EQ(mOffers.mShown, std::vector<int>{c.pkg});
        EXPECT_EQ(hud->mCurWeaponSlot, 2);
        EXPECT_EQ(m->mPlayer->mCurWeapon->mWeaponID, 103);
        CloseOffers();
    }
}

TEST_F(HudSlotsTest, LockedWeaponWithoutAnOfferDoesNothing)
{
    Start();
    TapNode(WeaponButton(3)); // 103: no package holds it
    EXPECT_TRUE(mOffers.mShown.empty());
    EXPECT_EQ(hud->mCurWeaponSlot, 1);
    m->mGameMode = EGameMode::Tutorial;
    TapNode(WeaponButton(2)); // in the tutorial locked buttons do nothing at all
    EXPECT_TRUE(mOffers.mShown.empty());
}

TEST_F(HudSlotsTest, WeaponButtonNamesThatNameNoSlotAreIgnored)
{
    struct Case {
        const char* name;
        int slot;
    };
    const Case cases[] = {{"Weapon_3", 3},  {"Weapon_5", 5},           {"Weapon", 0},   {"Weapon_", 0},
                          {"Weapon_0", 0},  {"Weapon_6", 0},           {"Weapon_x", 0}, {"Weapon_-1", 0},
                          {"Weapon_2a", 0}, {"Weapon_99999999999", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GameUIManager::SlotFromNodeName(c.name), c.slot) << c.name;

    // Through the bus: the HUD keeps its weapon and the ship its slot.
    Start([](GameDataCenter* d) { d->addWeaponLevel(102, 1); });
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();
    ASSERT_NE(scene, nullptr);
    for (const char* bad : {"Weapon", "Weapon_0", "Weapon_9", "Weapon_x"}) {
        engine::RefPtr<Node> fake(Node::create());
        fake->setName(bad);
        scene->sendMessageToNode(hud->GetHudNode(), "OnChangeWeapon", fake.get());
        EXPECT_EQ(hud->mCurWeaponSlot, 1) << bad;
    }
    scene->sendMessageToNode(hud->GetHudNode(), "OnChangeWeapon", static_cast<Node*>(nullptr));
    engine::RefPtr<Node> good(Node::create());
    good->setName("Weapon_2");
    scene->sendMessageToNode(hud->GetHudNode(), "OnChangeWeapon", good.get());
    EXPECT_EQ(hud->mCurWeaponSlot, 2);
}

TEST_F(HudSlotsTest, LockedItemIsUnlockedWithThreeUnitsAndNotUsed)
{
    Start([](GameDataCenter* d) { d->addGold(400); });
    GameDataCenter* d = GameDataCenter::getInstance();
    GameUIItemSlot* slow = hud->GetItemSlot(2);
    ASSERT_EQ(d->getItemLevel(202), 0);

    TapNode(ItemButton(2));
    EXPECT_EQ(d->getItemLevel(202), 1);
    EXPECT_EQ(d->getItemCount(202), 3);
    EXPECT_EQ(d->getGold(), 100) << "the unlock price of 300";
    EXPECT_FLOAT_EQ(m->mSlowTimeLeft, 0.f) << "unlocking does not use the item";
    EXPECT_EQ(slow->mLocker->getOpacity(), 0);
    EXPECT_EQ(slow->mCountLabel->getString(), "x3");
    EXPECT_EQ(slow->mCountLabel->getOpacity(), 255);
    EXPECT_EQ(hud->GetGoldLabel()->getString(), "100");
    EXPECT_EQ(HudChildrenAtZ(20), 1) << "the unlock sparkle";

    // With units, a tap uses one.
    TapNode(ItemButton(2));
    EXPECT_EQ(d->getItemCount(202), 2);
    EXPECT_GT(m->mSlowTimeLeft, 0.f);
    EXPECT_FLOAT_EQ(m->mTimeScale, GameMainManager::kSlowTimeScale);
    EXPECT_EQ(m->mFaceAnimation->mFaceKind, 2);
}

TEST_F(HudSlotsTest, EmptyItemIsBoughtAndUsedOrOffersGems)
{
    Start([](GameDataCenter* d) { d->addGold(100); });
    GameDataCenter* d = GameDataCenter::getInstance();
    ASSERT_EQ(d->getItemCount(201), 0);
    m->mPlayer->mHP = m->mPlayer->mMaxHP / 2;
    const int hurt = m->mPlayer->mHP;

    TapNode(ItemButton(1));
    EXPECT_EQ(d->getGold(), 40) << "one repair kit costs 60";
    EXPECT_EQ(d->getItemCount(201), 0) << "bought and used at once";
    EXPECT_GT(m->mPlayer->mHP, hurt);
    ASSERT_EQ(HudChildrenAtZ(10), 1) << "the price pop-up";

    // Short of gold: the gem offer, and nothing used.
    m->mPlayer->mHP = hurt;
    TapNode(ItemButton(1));
    EXPECT_EQ(mOffers.mShown, std::vector<int>{16});
    EXPECT_EQ(d->getGold(), 40);
    EXPECT_EQ(m->mPlayer->mHP, hurt);
    CloseOffers();

    // A locked item the player cannot pay for: the same offer.
    mOffers.mShown.clear();
    TapNode(ItemButton(4));
    EXPECT_EQ(mOffers.mShown, std::vector<int>{16});
    EXPECT_EQ(d->getItemLevel(204), 0);
    CloseOffers();

    // In the tutorial a locked item does nothing.
    mOffers.mShown.clear();
    m->mGameMode = EGameMode::Tutorial;
    TapNode(ItemButton(4));
    EXPECT_TRUE(mOffers.mShown.empty());
}

TEST_F(HudSlotsTest, ItemsWithoutRecordsAreSkippedNotDereferenced)
{
    Start([](GameDataCenter* d) { d->addGold(10000); });
    GameDataCenter* d = GameDataCenter::getInstance();
    GameUIItemSlot* slot = hud->GetItemSlot(3);
    slot->mItemID = 299; // no item record, no store record

    slot->OnUse(); // locked: nothing to pay the unlock with
    EXPECT_EQ(d->getItemLevel(299), 0);
    EXPECT_EQ(d->getGold(), 10000);
    d->addItemLevel(299, 1);
    slot->OnUse(); // no units: nothing to buy one with
    EXPECT_EQ(d->getGold(), 10000);
    d->addItemCount(299, 2);
    slot->OnUse(); // a unit is used, to no effect
    EXPECT_EQ(d->getItemCount(299), 1);
    hud->UseItem(250);

    // A level granted past the table's rows acts as the last row.
    d->addItemLevel(202, 40);
    hud->UseItem(202);
    EXPECT_GT(m->mSlowTimeLeft, 0.f);
}

TEST_F(HudSlotsTest, TheStrikeItemFiresOneHeavyBoltWithItsOwnExplosion)
{
    Start();
    hud->UseItem(kStrikeItemId);
    std::vector<PlayerBullet*> bolts;
    for (Node* child : m->mGameLayer->getChildren())
        if (auto* b = dynamic_cast<PlayerBullet*>(child->getComponent("PlayerBullet_3"))) bolts.push_back(b);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->mBoomKind, 4);
    EXPECT_FLOAT_EQ(bolts[0]->getOwner()->getScale(), 1.5f);
}

TEST_F(HudSlotsTest, PauseAndShopButtons)
{
    Start();
    TapNode(hud->findParentNode("Btn_Pause"));
    EXPECT_EQ(mOffers.mShown, std::vector<int>{18}) << "pausing offers the weapon bundle";
    CloseOffers();
    if (m->mDialogManager) m->mDialogManager->ShowPause(false); // the pause dialog covers the HUD
    m->PauseGame(false);
    Step();
    mOffers.mShown.clear();
    TapNode(hud->findParentNode("Btn_Shop"));
    EXPECT_EQ(mOffers.mShown, std::vector<int>{-2}) << "the gem page of the shop";
    CloseOffers();
    mOffers.mShown.clear();
    m->mGameMode = EGameMode::Tutorial;
    TapNode(hud->findParentNode("Btn_Pause"));
    EXPECT_TRUE(mOffers.mShown.empty());
}

TEST_F(HudSlotsTest, GrantedPackagesSelectTheirWeaponAndSparkleListedObjects)
{
    Start();
    GameDataCenter* d = GameDataCenter::getInstance();
    YmScene* scene = YmEngine::getInstance()->getCurrentScene();

    // A gem exchange only plays the sparkles of the objects it listed.
    d->mNewObjects = {202, 104, 301};
    scene->sendMessageToAll("PkgGranted", 2201);
    EXPECT_TRUE(d->mNewObjects.empty());
    EXPECT_EQ(HudChildrenAtZ(20), 2) << "item slot 2 and weapon slot 4; the ship has no slot";
    EXPECT_EQ(hud->mCurWeaponSlot, 1);

    // The package of weapon 104, granted during the battle: it is equipped next to 101 and selected.
    d->addWeaponLevel(104, 1);
    scene->sendMessageToAll("PkgGranted", 11);
    ASSERT_EQ(SlotOf(104), 2);
    EXPECT_TRUE(hud->GetWeaponSlot(2)->mUnlocked);
    EXPECT_EQ(hud->mCurWeaponSlot, 2);
    ASSERT_NE(m->mPlayer->mCurWeapon, nullptr);
    EXPECT_EQ(m->mPlayer->mCurWeapon->mWeaponID, 104);
}

} // namespace
