// The store through its real scene files: each purchase and choice checked
// in memory and on the save file (one change, one save), presses that arrive
// during a tab change, twice, or without their button's state, table prices
// that could give goods away, goods past the table's top level, the
// full-level package, and leaving.
#include <string>
#include <vector>

#include "data/GameDataCenter.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/skeleton/Factory.h"
#include "framework/ResourceManager.h"
#include "framework/YmButtonMessage.h"
#include "menus/MapStoreFixture.h"
#include "menus/NameNumber.h"

namespace kftest {

using engine::Node;

class StoreTest : public MapStoreTest {
protected:
    /// The action button at place 0..2, or null.
    Node* Action(int place) const { return Store()->mActionBtns[static_cast<size_t>(place)]; }
    std::string ActionText(int place) const
    {
        Node* btn = Action(place);
        auto* label = btn ? dynamic_cast<engine::Label*>(btn->getChildByPath("//Label_Text")) : nullptr;
        return label ? label->getString() : std::string();
    }
    std::string ActionMessage(int place) const
    {
        Node* btn = Action(place);
        auto* bm = btn ? dynamic_cast<YmButtonMessage*>(btn->getComponent("YmButtonMessage")) : nullptr;
        return bm ? bm->mMessage : std::string("(none)");
    }
    std::string Info(const std::string& name) const
    {
        auto* label = dynamic_cast<engine::Label*>(Store()->mCurInfoPanel->getChildByPath("//" + name));
        return label ? label->getString() : std::string("(none)");
    }
    float BarWidth() const
    {
        auto* bar = dynamic_cast<engine::Scale9Sprite*>(Store()->mCurInfoPanel->getChildByPath("//Bar_HP"));
        return bar ? bar->getPreferredSize().width : -1.f;
    }
    void Tab(int tab)
    {
        TapNode(Find("Tab_" + std::to_string(tab)));
        Settle();
    }
    void Select(int tab, int place)
    {
        TapNode(Find("Select_" + std::to_string(tab) + "_" + std::to_string(place)));
        Settle();
    }
    /// Saves now, so the next save's backup is this state (on disk before the next one is made).
    void Checkpoint()
    {
        ASSERT_TRUE(Profile()->SaveData());
        ASSERT_TRUE(GameSaver::getInstance()->FlushSaves());
    }
};

TEST_F(StoreTest, UnlockingAWeaponChargesItsPriceOnceAndSavesOnce)
{
    StoreManager* store = OpenStore(Player(R"("gold":1000)"));
    ASSERT_NE(store, nullptr);
    Select(1, 2);
    EXPECT_EQ(store->mCurrentSelectGoodID(), 102);
    EXPECT_EQ(ActionText(0), "Unlock");
    EXPECT_EQ(ActionMessage(0), "BuyUnlock");
    EXPECT_EQ(ActionText(1), "Locked");
    EXPECT_EQ(Info("Label_Level"), "Lv:0/10");
    EXPECT_EQ(BarWidth(), 0.f);
    Checkpoint();

    // A double tap: the second lands on the button that replaced "Unlock" (the default weapon).
    Node* unlock = Action(0);
    TapNode(unlock);
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getGold(), 200);
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    EXPECT_EQ(Profile()->getSlotByWeapon(102), 1)
        << "a weapon bought from level 0 takes the first empty slot";
    EXPECT_EQ(Profile()->getDefaultWeapon(), 102) << "the second tap made it the default";
    // The unlock message again (a stale press, or the tutorial's): the weapon is owned, nothing is bought.
    Press("BuyUnlock");
    EXPECT_EQ(Profile()->getGold(), 200);
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);

    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "gold"), 200);
    EXPECT_EQ(SavedInt(file, "Weapon_102_Lv"), 1);
    EXPECT_EQ(SavedText(file, "Enquip_Weapon_List"), "101_102_0_0_0");
    EXPECT_EQ(ActionText(1), "Upgrade");
    EXPECT_EQ(Info("Label_Level"), "Lv:1/10");
    EXPECT_EQ(BarWidth(), 19.f);
}

TEST_F(StoreTest, EachPurchaseIsOneChangeAndOneSave)
{
    OpenStore(Player(R"("gold":5000,"Weapon_102_Lv":1)"));
    Select(1, 2);
    int type = 0, price = 0;
    ASSERT_TRUE(StoreManager::NextLevelPrice(102, 1, type, price));
    ASSERT_EQ(type, 1);
    Checkpoint();
    TapNode(Action(1)); // the upgrade to level 2
    Settle();
    EXPECT_EQ(Profile()->getGold(), 5000 - price);
    engine::ValueMap file = SavedFile(), before = SavedBackup();
    EXPECT_EQ(SavedInt(file, "gold"), 5000 - price);
    EXPECT_EQ(SavedInt(file, "Weapon_102_Lv"), 2);
    // The save before this one is the state before the purchase: it was written exactly once.
    EXPECT_EQ(SavedInt(before, "gold"), 5000);
    EXPECT_EQ(SavedInt(before, "Weapon_102_Lv"), 1);
}

TEST_F(StoreTest, TooLittleMoneyBuysNothingAndOffersThePackageOfThatCurrency)
{
    OpenStore(Player(R"("gold":799,"gem":59)"));
    Select(1, 2); // 800 gold
    TapNode(Action(0));
    StepClose();
    EXPECT_EQ(Profile()->getGold(), 799);
    EXPECT_EQ(Profile()->getWeaponLevel(102), 0);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(19)));
    Dialogs()->ShowPkg(19, false);
    StepClose();
    Select(1, 4); // 60 gems
    TapNode(Action(0));
    StepClose();
    EXPECT_EQ(Profile()->getGem(), 59);
    EXPECT_EQ(Profile()->getWeaponLevel(104), 0);
    EXPECT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(16)));
    EXPECT_EQ(SavedInt(SavedFile(), "gem"), 59);
}

TEST_F(StoreTest, PricesFromMissingZeroNegativeOrUnknownTableValuesNeverGiveGoodsAway)
{
    struct Case {
        const char* column;
        const char* value;
    };
    const Case cases[] = {{"mPriceValue", "0"}, {"mPriceValue", "-500"}, {"mPriceValue", ""},
                          {"mPriceType", "3"},  {"mPriceType", "0"},     {"mPriceType", "-1"}};
    for (const Case& c : cases) {
        OpenStore(Player(R"("gold":100,"gem":100)"));
        Edit(TableManager::GetStoreWeapon(103, 1), c.column, c.value);
        Select(1, 3);
        Press("BuyUnlock");
        Settle();
        EXPECT_EQ(Profile()->getWeaponLevel(103), 0) << c.column << "=" << c.value;
        EXPECT_EQ(Profile()->getGold(), 100) << c.column << "=" << c.value;
        EXPECT_EQ(Profile()->getGem(), 100) << c.column << "=" << c.value;
        EXPECT_EQ(ActionMessage(0), "") << "the button is shown disabled";
        TableManager::ClearAllTables();
        TableManager::CheckAllTables();
    }
    // No store record for the next level at all.
    OpenStore(Player(R"("gold":100000,"Pet_402_Lv":4)"));
    EditedTables();
    (*TableManager::mStorePet)[402].erase(5);
    Tab(3);
    Select(3, 2);
    EXPECT_EQ(ActionText(1), "Max level");
    Press("BuyLevelUp");
    EXPECT_EQ(Profile()->getPetLevel(402), 4);
    EXPECT_EQ(Profile()->getGold(), 100000);
}

TEST_F(StoreTest, PressesDuringATabChangeBuyNothingAndOnlyTheOpenTabsGoodsCanBeSelected)
{
    StoreManager* store = OpenStore(Player(R"("gold":5000,"Weapon_102_Lv":1)"));
    Select(1, 2);
    Node* upgrade = Action(1);
    TapNode(Find("Tab_2"));
    EXPECT_EQ(store->mCurTab, 2);
    // The old tab's upgrade button is still on screen: its press now must not buy the ship a level at the
    // weapon's price, nor the weapon a level.
    Press("BuyLevelUp", upgrade);
    Press("BuyUnlock", upgrade);
    Press("TakeFullLevel");
    Press("OnTab", Find("Tab_3")); // tabs wait for the cooldown too
    EXPECT_EQ(store->mCurTab, 2);
    Settle();
    EXPECT_EQ(Profile()->getGold(), 5000);
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    EXPECT_EQ(Profile()->getShipLevel(301), 1);

    // Buttons of another tab, or of no place in this one, select nothing.
    Press("OnSelect", Find("Select_1_3"));
    Press("OnSelect", nullptr);
    for (const char* name : {"Select_2_6", "Select_2_0", "Select_2", "Select_x_2", "Select_4_1"}) {
        Node* fake = Node::create();
        fake->setName(name);
        Press("OnSelect", fake);
    }
    Settle();
    EXPECT_EQ(store->mSelected[0], 2);
    EXPECT_EQ(store->mSelected[1], 1);
    EXPECT_EQ(store->mCurrentSelectGoodID(), 301);

    // After the cooldown the ship's upgrade is priced as the ship's own.
    int type = 0, value = 0;
    ASSERT_TRUE(StoreManager::NextLevelPrice(301, 1, type, value));
    TapNode(Action(1));
    Settle();
    EXPECT_EQ(Profile()->getShipLevel(301), 2);
    EXPECT_EQ(Profile()->getGold(), 5000 - value);
    EXPECT_EQ(SavedInt(SavedFile(), "Ship_301_Lv"), 2);
}

TEST_F(StoreTest, TheTopLevelShowsNoUpgradeAndGoodsPastTheTableShowAsFullLevel)
{
    OpenStore(Player(R"("Weapon_102_Lv":10,"Pet_401_Lv":14,"Pet_Enquip":401)"));
    Select(1, 2);
    EXPECT_EQ(ActionText(1), "Max level");
    EXPECT_EQ(ActionMessage(1), "");
    EXPECT_EQ(Info("Label_Level"), "Lv:10/10");
    EXPECT_EQ(BarWidth(), 190.f);
    EXPECT_EQ(Info("Label_Info_1").find('+'), std::string::npos);
    EXPECT_EQ(Store()->mFullLevelGroup->getPosition(), engine::Vec2(9999, 9999));

    // A pet raised past its last record by repeated grants: its top record, shown as full level.
    Tab(3);
    EXPECT_EQ(Info("Label_Level"), "Lv:10/10");
    EXPECT_EQ(BarWidth(), 190.f);
    EXPECT_EQ(ActionText(1), "Max level");
    EXPECT_NE(Info("Label_Info_1").find(std::to_string(TableManager::GetPet(401, 10)->mAttack())),
              std::string::npos);
    EXPECT_EQ(ActionText(0), "Unequip");

    // Not owned: level 0, an empty bar, the level-1 unlock price and a disabled lock.
    Select(3, 3);
    EXPECT_EQ(Info("Label_Level"), "Lv:0/10");
    EXPECT_EQ(BarWidth(), 0.f);
    EXPECT_EQ(ActionText(0), "Unlock");
    auto* price = dynamic_cast<engine::Label*>(Action(0)->getChildByPath("//Label_BuyPrice"));
    EXPECT_EQ(price->getString(), std::to_string(TableManager::GetStorePet(403, 1)->mPriceValue()));
    EXPECT_EQ(ActionText(1), "Locked");
    EXPECT_EQ(ActionMessage(1), "");
}

TEST_F(StoreTest, TheFullLevelPackageRaisesTheGoodAtOnceAndOnce)
{
    OpenStore(Player(R"("Weapon_102_Lv":3)"));
    Select(1, 2);
    EXPECT_EQ(Store()->mFullLevelGroup->getPosition(), engine::Vec2(0, 0));
    const int gold = Profile()->getGold(), gem = Profile()->getGem();
    TapPath(Store()->mFullLevelGroup, "Btn_FullLevel");
    // Raised inside the grant, whose save holds it: leaving at once keeps it.
    EXPECT_EQ(Profile()->getWeaponLevel(102), 10);
    EXPECT_EQ(SavedInt(SavedFile(), "Weapon_102_Lv"), 10);
    const int grantedGold = Profile()->getGold() - gold, grantedGem = Profile()->getGem() - gem;
    Press("TakeFullLevel"); // a second press before the redraw: no second grant
    EXPECT_EQ(Profile()->getGold(), gold + grantedGold);
    EXPECT_EQ(Profile()->getGem(), gem + grantedGem);
    Press("OnHome");
    Step(3);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_EQ(SavedInt(SavedFile(), "Weapon_102_Lv"), 10);

    // The redraw waits 0.2 s: the top level, no upgrade.
    SceneManager::getInstance()->PushScene(ESceneName::Store);
    Step(3);
    Select(1, 2);
    EXPECT_EQ(ActionText(1), "Max level");
}

TEST_F(StoreTest, ChoicesOfDefaultWeaponPetAndSlotsAreSavedAndPressesWithoutTheirStateDoNothing)
{
    OpenStore(Player(R"("Weapon_102_Lv":2,"Weapon_103_Lv":1,"Pet_401_Lv":1,"Pet_402_Lv":1,"Pet_Enquip":401,)"
                     R"("Enquip_Weapon_List":"101_102_103_-1_-1")"));
    // The tutorial's "SetDefaultWeapon" with an unowned weapon selected does nothing.
    Select(1, 4);
    Press("SetDefaultWeapon");
    EXPECT_EQ(Profile()->getDefaultWeapon(), 101);
    Press("Enquip"); // not owned: never equipped for free
    EXPECT_FALSE(Profile()->isWeaponEnquip(104));

    Select(1, 2);
    TapNode(Action(0));
    EXPECT_EQ(Profile()->getDefaultWeapon(), 102);
    EXPECT_EQ(SavedInt(SavedFile(), "DefaultWeapon"), 102);
    Settle();
    EXPECT_NE(Find("Select_1_2")->getChildByName("Tick"), nullptr);
    EXPECT_EQ(Find("Select_1_1")->getChildByName("Tick"), nullptr);

    // Un-equip from the description, then equip back into the first empty slot.
    EXPECT_EQ(ActionText(2), "Unequip");
    TapNode(Action(2));
    EXPECT_EQ(SavedText(SavedFile(), "Enquip_Weapon_List"), "101_0_103_-1_-1");
    Settle();
    TapNode(Action(2));
    EXPECT_EQ(SavedText(SavedFile(), "Enquip_Weapon_List"), "101_102_103_-1_-1");

    // The slot panel's un-tick: weapon 101 stays, places outside 1..5 are ignored, the change waits for the
    // next save.
    for (const char* parent : {"Weapon_0", "Weapon_6", "Weapon", "Weapon_1"}) {
        Node* holder = Node::create();
        holder->setName(parent);
        Node* sender = Node::create();
        holder->addChild(sender);
        Press("OnUnTickWeapon", sender);
    }
    Press("OnUnTickWeapon", nullptr);
    EXPECT_EQ(Profile()->getEnquipWeaponList(), (std::vector<int>{101, 102, 103, -1, -1}));
    TapPath(Find("Slot_Weapon"), "Weapon_3/Btn_UnTick");
    EXPECT_EQ(Profile()->getEnquipWeaponList(), (std::vector<int>{101, 102, 0, -1, -1}));
    EXPECT_EQ(SavedText(SavedFile(), "Enquip_Weapon_List"), "101_102_103_-1_-1");

    // Pets: un-equip leaves none ticked, equip another.
    Tab(3);
    EXPECT_EQ(ActionText(0), "Unequip");
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getPetEnquip(), -1);
    EXPECT_EQ(SavedInt(SavedFile(), "Pet_Enquip"), -1);
    for (int place = 1; place <= 3; ++place)
        EXPECT_EQ(Find("Select_3_" + std::to_string(place))->getChildByName("Tick"), nullptr) << place;
    Select(3, 2);
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getPetEnquip(), 402);
    EXPECT_EQ(SavedInt(SavedFile(), "Pet_Enquip"), 402);
    EXPECT_NE(Find("Select_3_2")->getChildByName("Tick"), nullptr);
    EXPECT_EQ(SavedText(SavedFile(), "Enquip_Weapon_List"), "101_102_0_-1_-1")
        << "written with the next save";
}

TEST_F(StoreTest, ItemsAreUnlockedUpgradedAndBoughtAtTheirOwnPrices)
{
    OpenStore(Player(R"("gold":20000,"Item_201_Count":2)"));
    Tab(2);
    Select(2, 2); // item 201, owned at level 1
    TSItem* store1 = TableManager::GetItem(201, 1)->getStoreItem();
    EXPECT_EQ(ActionText(0), "Buy");
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getItemCount(201), 3);
    EXPECT_EQ(Profile()->getGold(), 20000 - store1->mPriceValue());
    EXPECT_EQ(SavedInt(SavedFile(), "Item_201_Count"), 3);
    auto* count = dynamic_cast<engine::Label*>(Find("Select_2_2")->getChildByName("Label_Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "x3");
    // The upgrade is priced by the next level's level-up price.
    const int gold = Profile()->getGold();
    TapNode(Action(1));
    Settle();
    EXPECT_EQ(Profile()->getItemLevel(201), 2);
    EXPECT_EQ(Profile()->getGold(), gold - TableManager::GetItem(201, 2)->getStoreItem()->mLvupPriceValue());
    EXPECT_EQ(SavedInt(SavedFile(), "Item_201_Lv"), 2);
    // The level-up line substitutes the table's format.
    EXPECT_EQ(Info("Label_Info_1"),
              StoreManager::FormatArgDesc(store1->mArgDesc(), "+",
                                          static_cast<int>(TableManager::GetItem(201, 3)->mTargetArg())));
    EXPECT_NE(Info("Label_Info_1").find("+"), std::string::npos);

    // A locked item: unlock at level 1's level-up price, and "buy one more" waits for the unlock.
    Select(2, 3);
    Press("BuyItemCount");
    EXPECT_EQ(Profile()->getItemCount(202), 0);
    const int before = Profile()->getGold();
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getItemLevel(202), 1);
    EXPECT_EQ(Profile()->getGold(),
              before - TableManager::GetItem(202, 1)->getStoreItem()->mLvupPriceValue());
}

TEST(StoreFormatTest, TableTextIsAFormatOnlyWithOneTextThenOneNumber)
{
    struct Case {
        const char* format;
        const char* want;
    };
    const Case cases[] = {
        {"Repairs %s%d%% of the hull", "Repairs +30% of the hull"},
        {"%s%d", "+30"},
        {"100%% sure: %s %d", "100% sure: + 30"},
        {"no format", "no format"},
        {"%d then %s", "%d then %s"},
        {"%s twice %s %d", "%s twice %s %d"},
        {"%s %d %d", "%s %d %d"},
        {"only %d", "only %d"},
        {"only %s", "only %s"},
        {"%s%n%d", "%s%n%d"},
        {"%s %5d", "%s %5d"},
        {"%s %ld", "%s %ld"},
        {"%s %d %", "%s %d %"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreManager::FormatArgDesc(c.format, "+", 30), c.want) << c.format;
}

TEST(StoreNamesTest, NumbersInNodeNamesAreWholeAndInRange)
{
    EXPECT_EQ(NameNumber("Tab_2", 1, 1, 3), 2);
    EXPECT_EQ(NameNumber("Select_3_2", 2, 1, 3), 2);
    for (const char* bad :
         {"Tab_0", "Tab_4", "Tab_", "Tab", "Tab_2a", "Tab_-1", "Tab_+2", "Tab_ 2", "Tab_99999999999"})
        EXPECT_EQ(NameNumber(bad, 1, 1, 3), -1) << bad;
    EXPECT_EQ(NameNumber("Select_1", 2, 1, 5), -1);
}

TEST_F(StoreTest, NewUnlockBubblesShowOnTheirTabsAndAreSpentWhenSeen)
{
    OpenStore(Player(R"("ObjectTypeNewUnlock_1":1,"ObjectTypeNewUnlock_2":1,"ObjectTypeNewUnlock_4":1)"));
    Node* owner = Store()->getOwner();
    EXPECT_NE(owner->getChildByName("Tab_Bubble_1"), nullptr);
    EXPECT_NE(owner->getChildByName("Tab_Bubble_2"), nullptr);
    EXPECT_NE(owner->getChildByName("Tab_Bubble_3"), nullptr);
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "ObjectTypeNewUnlock_1"), 0) << "the weapon tab is open: spent at once";
    EXPECT_EQ(SavedInt(file, "ObjectTypeNewUnlock_2"), 1);
    Tab(2);
    EXPECT_EQ(owner->getChildByName("Tab_Bubble_2"), nullptr);
    EXPECT_EQ(SavedInt(SavedFile(), "ObjectTypeNewUnlock_2"), 0);
    EXPECT_EQ(SavedInt(SavedFile(), "ObjectTypeNewUnlock_4"), 1);
}

TEST_F(StoreTest, HomeReturnsWhereTheStoreWasOpenedFromAndAPressWithoutItsNodeDoesNothing)
{
    OpenStore();
    for (const char* message : {"OnTab", "OnSelect", "OnUnTickWeapon", "OnShop", "OnSelectSlot", "Nonsense"})
        Press(message, nullptr);
    Step();
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Store);
    TapNode(Find("Btn_Gold"));
    Step(2);
    EXPECT_NE(Dialogs()->GetShopNode(), nullptr);
    EXPECT_NE(Dialogs()->GetShopNode()->getParent(), nullptr);
    Dialogs()->HideShop();

    // Two presses in one frame (the first has already put the map up as the bus's scene): the second
    // never pops past the map.
    StoreManager* store = Store();
    store->SendMessage("YmButtonMessage", "OnHome", static_cast<Node*>(nullptr));
    store->SendMessage("YmButtonMessage", "OnHome", static_cast<Node*>(nullptr));
    Step(3);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_TRUE(SceneManager::getInstance()->mSceneStack.empty());

    // Opened from a battle's result dialog: home is the map, and the battle's entry is dropped.
    SceneManager::getInstance()->LoadScene(ESceneName::Battle);
    Step(3);
    SceneManager::getInstance()->PushScene(ESceneName::Store);
    Step(3);
    Press("OnHome");
    Step(3);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
    EXPECT_TRUE(SceneManager::getInstance()->mSceneStack.empty());
}

TEST_F(StoreTest, MissingArmaturesLeaveOutTheirPartsAndNothingElse)
{
    // The map's current-level marker, the package icons' glow, the store's selection marker and splash.
    OpenMap(Player(R"("gold":1000)"));
    static const char* const folders[] = {"MapFx", "PkgEffect", "UIEffect"};
    // Read again afterwards, whatever happens here, for the tests that follow.
    struct Restore {
        ~Restore()
        {
            for (const char* f : folders)
                ResourceManager::mSkeletonFolder.erase(std::string("Animation/") + f);
            ResourceManager::PreloadSkeletonsUI();
        }
    } restore;
    for (const char* f : folders)
        skeleton::Factory::getInstance()->removeSkeletonData(f);
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(3);
    Node* current = Find("Area_1")->getChildByName("Level_2");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getChildByName("BtnSelect"), nullptr);
    EXPECT_GT(current->getChildByName("Label")->getNumberOfRunningActions(), 0u) << "the number still bobs";
    ASSERT_NE(MapManager::getInstance()->mPkgIcons[0], nullptr) << "the icon is made without its glow";

    SceneManager::getInstance()->PushScene(ESceneName::Store);
    Step(3);
    ASSERT_NE(Store(), nullptr);
    EXPECT_EQ(Find("Select_1_1")->getChildByName("ScrollBtnSelect"), nullptr);
    Select(1, 2);
    TapNode(Action(0));
    Settle();
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1) << "bought without its splash";
    EXPECT_EQ(SavedInt(SavedFile(), "Weapon_102_Lv"), 1);
}

} // namespace kftest
