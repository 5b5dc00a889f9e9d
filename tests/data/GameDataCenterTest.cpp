/*
 * Checks the rules of the player's profile: money, weapon slots, levels, packages, daily flags and
 * the gains found between two snapshots. The profile keeps its values in a saver, so a test can
 * put a raw value into the saver and look at the effect through the profile, or the other way
 * round. ReadData runs before each test and fills in the starting values that the expectations
 * build on. Package contents come from a table set through a static call, which tests load from
 * text and the fixture resets afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataTestUtil.h"
#include "data/GameDataCenter.h"
#include "data/GameSaver.h"
#include "data/OOFormArray.h"
#include "data/ProfileGains.h"
#include "data/TableStorePackage.h"

namespace {

class Profile : public datatest::DataTest {
protected:
    void SetUp() override
    {
        // The base goes first: it points the writable path at an empty scratch folder, so ReadData
        // finds no save and the profile starts from the defaults.
        DataTest::SetUp();
        profile.ReadData();
    }
    void TearDown() override
    {
        // The table does not belong to the profile object, so it would outlast the test and its
        // packages would still be there for the next one.
        TableStorePackage::LoadTable(nullptr);
        DataTest::TearDown();
    }
    // Puts 111 to 114 into slots 1 to 4 and leaves slot 0 alone. With 101 still in slot 0 no place
    // is empty.
    void FillSlots()
    {
        for (int slot = 1; slot < 5; ++slot)
            profile.setEnquipWeapon(slot, 110 + slot);
    }
    // Declared before profile, which takes its address: members are built in this order and
    // destroyed in reverse, so the saver outlives its user.
    GameSaver saver{"abcdefghijk"};
    GameDataCenter profile{&saver};
};

// In the slot list 0 is an open, empty place, which makes slot 1 the first empty one after gun
// 101. No equipped pet reads as -1.
TEST_F(Profile, FreshProfile)
{
    EXPECT_EQ(profile.getGold(), 0);
    EXPECT_EQ(profile.getGem(), 0);
    EXPECT_EQ(profile.getWeaponLevel(101), 1);
    EXPECT_EQ(profile.getShipLevel(301), 1);
    EXPECT_EQ(profile.getItemLevel(201), 1);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 0, 0, 0, 0}));
    EXPECT_EQ(profile.getWeaponSlotCount(), 5);
    EXPECT_EQ(profile.getEmptyWeaponSlot(), 1);
    EXPECT_EQ(profile.getDefaultWeapon(), 101);
    EXPECT_EQ(profile.getPetEnquip(), -1);
    EXPECT_EQ(profile.getUnlockLevel(), 1);
    EXPECT_TRUE(profile.getHasFreePkg(27));
    EXPECT_TRUE(profile.getIsPopFreePkg());
    EXPECT_FALSE(profile.hasTitlePkg());
    EXPECT_FALSE(profile.hasAnyTypeNewUnlock());
    EXPECT_TRUE(profile.getRollGameItems().empty());
    EXPECT_EQ(profile.GetArg("WinFirstLevel", "false"), "false");
}

// Running the defaults over an existing profile may only fill in what is absent. Otherwise a
// returning player would lose levels, and an emptied slot 0 would get gun 101 back.
TEST_F(Profile, DefaultsDoNotOverwriteSavedValues)
{
    profile.setEnquipWeapon(0, 0);
    saver.SetInt("Weapon_101_Lv", 4, true);
    profile.initDefault();
    EXPECT_EQ(profile.getWeaponLevel(101), 4);
    EXPECT_EQ(profile.getEnquipWeaponList()[0], 0);
}

TEST_F(Profile, MoneyRefusesNegativeResults)
{
    profile.addGold(30);
    // A change that would end below zero returns false and leaves the amount alone: 30 - 50 is
    // refused, while 30 + 20 - 50 ends at exactly 0 and passes.
    EXPECT_FALSE(profile.addGold(-50));
    EXPECT_EQ(profile.getGold(), 30);
    profile.addGold(20);
    EXPECT_TRUE(profile.addGold(-50));
    EXPECT_EQ(profile.getGold(), 0);

    // Price kind 2 is paid in gems. 10 - 11 would be -1, so the second call is refused and 10
    // remain.
    EXPECT_TRUE(profile.addPrice(2, 10));
    EXPECT_FALSE(profile.addPrice(2, -11));
    EXPECT_EQ(profile.getGem(), 10);
    // Kind 7 is neither gold nor gems: the call reports success, even for -1000, and both amounts
    // stay as they were.
    EXPECT_TRUE(profile.addPrice(7, -1000));
    EXPECT_EQ(profile.getGold(), 0);
    EXPECT_EQ(profile.getGem(), 10);

    // Large sums saturate instead of wrapping to a negative amount.
    EXPECT_TRUE(profile.addGold(2147483000));
    // The sum would be 4294966000, which wraps to -1296 in 32 bits. It has to stop at 2147483647
    // instead.
    EXPECT_TRUE(profile.addGold(2147483000));
    EXPECT_EQ(profile.getGold(), 2147483647);
}

// The first level of a gun also puts it into the first empty slot, here slot 1. A pet is equipped
// only while none is, so 402 does not push out 401.
TEST_F(Profile, WeaponsAndPetsEquipWhenFirstGained)
{
    profile.addWeaponLevel(102, 1);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 102, 0, 0, 0}));
    profile.addWeaponLevel(102, 1); // already owned: no second slot
    EXPECT_EQ(profile.getWeaponLevel(102), 2);
    EXPECT_EQ(profile.getSlotByWeapon(102), 1);

    profile.addPetLevel(401, 1);
    EXPECT_EQ(profile.getPetEnquip(), 401);
    profile.addPetLevel(402, 1);
    EXPECT_EQ(profile.getPetEnquip(), 401);
    EXPECT_EQ(profile.getPetLevel(402), 1);

    // The slots now read 101, 111, 112, 113, 114. Gun 105 still gets its level but finds no place.
    FillSlots();
    profile.addWeaponLevel(105, 1);
    EXPECT_EQ(profile.getWeaponLevel(105), 1);
    EXPECT_FALSE(profile.isWeaponEnquip(105));
}

// The id alone decides which kind of good is raised: 103 is a gun, 202 an item, 301 a ship and 403
// a pet. Guns and pets gained this way are equipped as well.
TEST_F(Profile, FullLevelAndUnlockByKind)
{
    profile.UpgradeToFullLevel(103);
    EXPECT_EQ(profile.getWeaponLevel(103), 10);
    EXPECT_TRUE(profile.isWeaponEnquip(103));
    // Starting from level 3 shows that the call goes up to 10 and does not add 10.
    profile.addItemLevel(202, 3);
    profile.UpgradeToFullLevel(202);
    EXPECT_EQ(profile.getItemLevel(202), 10);
    profile.UpgradeToFullLevel(301);
    EXPECT_EQ(profile.getShipLevel(301), 10);
    profile.UpgradeToFullLevel(403);
    EXPECT_EQ(profile.getPetLevel(403), 10);
    EXPECT_EQ(profile.getPetEnquip(), 403);
    profile.UpgradeToFullLevel(51); // not a good: nothing
    // Getting the fallback -1 back shows that no level was stored for 51.
    EXPECT_EQ(saver.GetInt("Weapon_51_Lv", -1), -1);

    // Item 299 was given no level here and still counts as unlocked, while 104, 302 and 404
    // without a level do not. 1 and 512 belong to no kind of good.
    struct Case {
        int id;
        bool unlocked;
    } cases[] = {{101, true}, {104, false}, {299, true}, {301, true}, {302, false},
                 {403, true}, {404, false}, {1, false},  {512, false}};
    for (const auto& c : cases)
        EXPECT_EQ(profile.isObjectUnlock(c.id), c.unlocked) << c.id;
}

TEST_F(Profile, SlotOperationsStayInsideTheFiveSlots)
{
    // Slots run from 0 to 4. A write to 5 or -1 is dropped and must not lengthen or shift the
    // list.
    profile.setEnquipWeapon(5, 999);
    profile.setEnquipWeapon(-1, 999);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 0, 0, 0, 0}));
    // -1 marks a locked slot, and the slot count leaves those out: 5 - 2 = 3. The saver holds the
    // list as one text joined by underscores.
    profile.setEnquipWeapon(4, -1);
    profile.setEnquipWeapon(3, -1);
    EXPECT_EQ(profile.getWeaponSlotCount(), 3);
    EXPECT_EQ(saver.GetString("Enquip_Weapon_List", ""), "101_0_0_-1_-1");

    // A damaged list reads as five slots, the missing ones locked.
    saver.SetString("Enquip_Weapon_List", "101_7", true);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 7, -1, -1, -1}));
    // Writing one slot stores the completed list, so the two entries 101_7 grow to five.
    profile.setEnquipWeapon(4, 0);
    EXPECT_EQ(saver.GetString("Enquip_Weapon_List", ""), "101_7_-1_-1_0");
    EXPECT_EQ(profile.getSlotByWeapon(555), -1);
}

TEST_F(Profile, PackageEntries)
{
    // For a gun the amount is ignored: 5 units give level 1. A second grant neither raises the
    // level nor lists the gun as new again.
    profile.addPkgObjCount(102, 5);
    EXPECT_EQ(profile.getWeaponLevel(102), 1);
    EXPECT_EQ(profile.mNewObjects, std::vector<int>{102});
    profile.addPkgObjCount(102, 5);
    EXPECT_EQ(profile.getWeaponLevel(102), 1);
    EXPECT_EQ(profile.mNewObjects, std::vector<int>{102});

    // Ids 1, 2 and 4 add their amount to gold, gems and rolls. Item 203 counts its units, and each
    // grant of a pet adds one level whatever the amount, so two grants of 9 make level 2.
    profile.addPkgObjCount(1, 70);
    profile.addPkgObjCount(2, 8);
    profile.addPkgObjCount(4, 3);
    profile.addPkgObjCount(203, 4);
    profile.addPkgObjCount(401, 9);
    profile.addPkgObjCount(401, 9);
    profile.addPkgObjCount(302, 1); // ships are not granted this way
    EXPECT_EQ(profile.getGold(), 70);
    EXPECT_EQ(profile.getGem(), 8);
    EXPECT_EQ(profile.getRollAmount(), 3);
    EXPECT_EQ(profile.getItemCount(203), 4);
    EXPECT_EQ(profile.getItemLevel(203), 1) << "granted units of a locked item unlock it";
    // Pet 401 was also gained for the first time, but pets are not entered in this list.
    EXPECT_EQ(profile.mNewObjects, (std::vector<int>{102, 203}));
    profile.addPkgObjCount(203, 2);
    profile.addPkgObjCount(201, 1); // unlocked from the start
    EXPECT_EQ(profile.getItemLevel(203), 1) << "an unlocked item keeps its level";
    EXPECT_EQ(profile.getItemCount(203), 6);
    EXPECT_EQ(profile.getItemLevel(201), 1);
    EXPECT_EQ(profile.mNewObjects, (std::vector<int>{102, 203}));
    EXPECT_EQ(profile.getPetLevel(401), 2);
    EXPECT_EQ(profile.getShipLevel(302), 0);

    // One more weapon slot opens the first locked place while at most three are open.
    saver.SetString("Enquip_Weapon_List", "101_0_-1_-1_-1", true);
    // Two open places become three, then four. The third grant finds four open and changes
    // nothing, so the last place stays -1.
    profile.addPkgObjCount(51, 1);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 0, 0, -1, -1}));
    profile.addPkgObjCount(51, 1);
    profile.addPkgObjCount(51, 1);
    EXPECT_EQ(profile.getEnquipWeaponList(), (std::vector<int>{101, 0, 0, 0, -1}));
}

TEST_F(Profile, BuyPkgGrantsTableContentsAndExtras)
{
    // Rows with the same mID together make up one package: 18 has two rows and gives guns 104 and
    // 105.
    TableStorePackage::LoadTable(OOFormArray::GetForm(
        "mID\tmObjID\tmAmount\r\n23\t1\t100\r\n24\t2\t5\r\n11\t104\t1\r\n18\t104\t1\r\n18\t105\t1\r\n"));
    // The left-over 999 must be gone after the purchase, as BuyPkg starts the list afresh each
    // time.
    profile.mNewObjects = {999};
    // The table gives package 23 only its 100 gold. The level for each of the items 202, 203 and
    // 204 is added by BuyPkg itself, and again on a second purchase.
    profile.BuyPkg(23);
    EXPECT_EQ(profile.getGold(), 100);
    EXPECT_EQ(profile.getItemLevel(202), 1);
    EXPECT_EQ(profile.getItemLevel(203), 1);
    EXPECT_EQ(profile.getItemLevel(204), 1);
    EXPECT_EQ(profile.mNewObjects, (std::vector<int>{202, 203, 204}));
    profile.BuyPkg(23);
    EXPECT_EQ(profile.getItemLevel(204), 2);

    EXPECT_FALSE(profile.hasBuyPkg(24));
    profile.BuyPkg(24);
    EXPECT_TRUE(profile.hasBuyPkg(24));
    EXPECT_EQ(profile.getGem(), 5);

    // Packages 11 and 18 share gun 104. Buying 11 must not make 18 count as taken while gun 105 is
    // missing.
    EXPECT_FALSE(profile.hasBuyPkg(18));
    profile.BuyPkg(11);
    EXPECT_TRUE(profile.hasBuyPkg(11));
    EXPECT_FALSE(profile.hasBuyPkg(18));
    profile.BuyPkg(18);
    // Gun 104 was already owned from package 11, so only 105 is new.
    EXPECT_EQ(profile.mNewObjects, std::vector<int>{105});
    EXPECT_TRUE(profile.hasBuyPkg(18));
    // 12 and 26 count as taken although this test bought neither.
    EXPECT_TRUE(profile.hasBuyPkg(12));
    EXPECT_TRUE(profile.hasBuyPkg(26));

    profile.BuyPkg(99); // no such package: nothing, list emptied
    EXPECT_TRUE(profile.mNewObjects.empty());

    struct Case {
        int id;
        bool taken;
    } cases[] = {{15, false}, {16, false}, {23, true}, {13, false}, {14, false}, {10, false}, {31, false}};
    for (const auto& c : cases)
        EXPECT_EQ(profile.hasBuyPkg(c.id), c.taken) << c.id;
}

TEST_F(Profile, FlagsCountersAndDailyState)
{
    profile.addUnlockLevel();
    EXPECT_EQ(profile.getUnlockLevel(), 2);
    EXPECT_FALSE(profile.hasPassTutorial(8));
    profile.addPassTutorial(8);
    EXPECT_TRUE(profile.hasPassTutorial(8));
    // The overall question follows the single flags: it turns true with the ship's flag and false
    // again once that is cleared.
    profile.setObjectTypeNewUnlock(EGoodKind::Ship, true);
    EXPECT_TRUE(profile.hasAnyTypeNewUnlock());
    profile.setObjectTypeNewUnlock(EGoodKind::Ship, false);
    EXPECT_FALSE(profile.hasAnyTypeNewUnlock());
    profile.setTitlePkg(true);
    EXPECT_TRUE(profile.hasTitlePkg());
    // Any non-zero number will not do: a stored 2 reads as no title package.
    saver.SetInt("TitlePkg", 2, true);
    EXPECT_FALSE(profile.hasTitlePkg());
    // Taking a free package is remembered by id, so 28 stays on offer after 27 is taken.
    profile.setGetFreePkg(27);
    EXPECT_FALSE(profile.getHasFreePkg(27));
    EXPECT_TRUE(profile.getHasFreePkg(28));
    profile.setIsPopFreePkg(false);
    EXPECT_FALSE(profile.getIsPopFreePkg());

    profile.setRollGameItems("1001_2002_3003");
    EXPECT_EQ(profile.getRollGameItems(), (std::vector<int>{1001, 2002, 3003}));
    profile.setTodayRollTimes(4);
    profile.addRollAmount(2);
    profile.addRollAmount(-1);
    profile.setLastLogin("2026-12-23");
    profile.setContinueLoginDays(3);
    profile.setHasLoginAward(true);
    profile.setHasTenLoginAward(true);
    EXPECT_EQ(profile.getTodayRollTimes(), 4);
    EXPECT_EQ(profile.getRollAmount(), 1);
    EXPECT_EQ(profile.getLastLogin(), "2026-12-23");
    EXPECT_EQ(profile.getContinueLoginDays(), 3);
    EXPECT_TRUE(profile.getHasLoginAward());
    EXPECT_TRUE(profile.getHasTenLoginAward());

    profile.mArgs["FirstPlay"] = "true";
    EXPECT_EQ(profile.GetArg("FirstPlay", "false"), "true");
    profile.setDefaultWeapon(103);
    EXPECT_EQ(profile.getDefaultWeapon(), 103);
}

TEST_F(Profile, SavingNotAllowedLeavesTheFileForTheNextAllowedSave)
{
    ASSERT_TRUE(profile.SaveData());
    std::string before = datatest::ReadFile(saver.GetSavePath());
    // Only writing is blocked. The gold still changes in memory and goes out with the next save
    // that is allowed.
    profile.mCanSave = false;
    profile.addGold(500);
    EXPECT_FALSE(profile.SaveData());
    EXPECT_EQ(datatest::ReadFile(saver.GetSavePath()), before);
    EXPECT_EQ(profile.getGold(), 500);
    profile.mCanSave = true;
    EXPECT_TRUE(profile.SaveData());

    // A second saver and profile know only what is on disk, so 500 here proves that the gold added
    // while saving was blocked reached the file.
    GameSaver again("abcdefghijk");
    GameDataCenter reread(&again);
    reread.ReadData();
    EXPECT_EQ(reread.getGold(), 500);
    EXPECT_EQ(reread.getWeaponLevel(101), 1);
}

} // namespace

namespace {

TEST_F(Profile, GainsAreWhatTheProfileHoldsMoreOf)
{
    TableStorePackage::LoadTable(OOFormArray::GetForm(
        "mID\tmObjID\tmAmount\r\n28\t202\t2\r\n28\t203\t2\r\n28\t4\t1\r\n13\t102\t1\r\n13\t1\t1000\r\n"));
    profile.addGold(500);
    // Two places are open and three locked, which leaves room for the slot granted further down.
    saver.SetString("Enquip_Weapon_List", "101_0_-1_-1_-1", true);
    struct Case {
        const char* what;
        std::function<void()> give;
        std::vector<Gain> gains;
    };
    // The cases run in order on one profile, and later ones build on earlier ones. Item 202 is new
    // in the first case and therefore only a count in the second; gun 102 is new in the third and
    // gains two levels in the fourth. Gains are listed by rising id.
    const Case cases[] = {
        {"locked items and a spin",
         [this] { profile.BuyPkg(28); },
         {{4, 1, 0, false}, {202, 2, 0, true}, {203, 2, 0, true}}},
        {"units of an unlocked item", [this] { profile.addPkgObjCount(202, 3); }, {{202, 3, 0, false}}},
        {"a new gun and gold", [this] { profile.BuyPkg(13); }, {{1, 1000, 0, false}, {102, 0, 0, true}}},
        {"a gun's level", [this] { profile.addWeaponLevel(102, 2); }, {{102, 0, 2, false}}},
        {"gems, a slot and a pet",
         [this] {
             profile.addGem(120);
             profile.addPkgObjCount(51, 1);
             profile.addPetLevel(401, 1);
         },
         {{2, 120, 0, false}, {51, 1, 0, false}, {401, 0, 0, true}}},
        {"a payment is no gain",
         [this] {
             // Each amount goes down but stays above zero, so the payments go through. A loss
             // gives no entry, not a negative one.
             profile.addGold(-300);
             profile.addGem(-20);
             profile.addItemCount(202, -1);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileHoldings before = ProfileHoldings::Take(&profile);
        c.give();
        EXPECT_EQ(ProfileHoldings::Between(before, ProfileHoldings::Take(&profile)), c.gains);
    }
}

} // namespace
