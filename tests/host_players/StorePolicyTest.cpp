// The campaign's store policy (StoreShopper::NextPurchase) over profiles a
// player passes through: the weapon in use first, the hardest-hitting weapon
// taking over, the next weapon raised, ship levels when the next weapon is
// locked or gold piles up, items last.
#include <gtest/gtest.h>

#include <string>

#include "StoreShopper.h"
#include "battle_ui/HudFixture.h"

namespace {

// Boots a save written as JSON text and asks the policy for a single purchase, comparing the
// goods' id and the message that would buy them. One test walks a table of profiles; the other
// keeps one profile and widens the set of goods to pass over.
class StorePolicyTest : public kftest::HudTest {};

TEST_F(StorePolicyTest, BuysWhatAPlayerWouldNext)
{
    struct Case {
        const char* what;
        const char* profile; ///< save keys besides the version
        int id;              ///< 0: nothing to buy
        const char* message;
    };
    // Two rows differ only in the rifle's level, 9 or 10, at 300 gold. A third of that is 100 and
    // half is 150, so they expect a hull level that costs more than 100 and no more than 150.
    const Case cases[] = {
        {"a new profile raises its rifle", "\"gold\":\"100\"", 101, "BuyLevelUp"},
        {"too poor for anything", "\"gold\":\"40\"", 0, ""},
        {"the rifle's next level out of reach, gold piled up: the hull",
         "\"gold\":\"700\",\"Weapon_101_Lv\":\"9\"", 301, "BuyLevelUp"},
        {"the hull's level dearer than a third of the gold waits: the repair kits come first",
         "\"gold\":\"300\",\"Weapon_101_Lv\":\"9\"", 201, "BuyItemCount"},
        {"rifle at the top, the next weapon affordable: it is bought",
         "\"gold\":\"1000\",\"Weapon_101_Lv\":\"10\"", 102, "BuyUnlock"},
        {"rifle at the top, the next weapon locked and dear: up to half the gold on the hull",
         "\"gold\":\"300\",\"Weapon_101_Lv\":\"10\"", 301, "BuyLevelUp"},
        {"a weaker new weapon is raised, not used",
         "\"gold\":\"2000\",\"Weapon_101_Lv\":\"10\",\"Weapon_102_Lv\":\"3\",\"Enquip_Weapon_List\":\"101_"
         "102_0_0_0\"",
         102, "BuyLevelUp"},
        {"a weapon that hits harder takes over",
         "\"gold\":\"0\",\"Weapon_101_Lv\":\"5\",\"Weapon_104_Lv\":\"5\",\"Enquip_Weapon_List\":\"101_104_0_"
         "0_0\"",
         104, "SetDefaultWeapon"},
        {"items when nothing else applies",
         "\"gold\":\"150\",\"Weapon_101_Lv\":\"9\",\"Item_201_Lv\":\"1\",\"Item_201_Count\":\"1\"", 201,
         "BuyItemCount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile is a bare list of keys, so it needs at least one: an empty string would
        // leave a trailing comma before the brace.
        Boot(std::string("{\"mSaveVersion\":1,") + c.profile + "}");
        const host::StoreShopper::Purchase p = host::StoreShopper::NextPurchase({});
        EXPECT_EQ(p.id, c.id);
        // With id 0 there is no purchase, so the row's message is not compared.
        if (c.id) {
            EXPECT_EQ(p.message, c.message);
        }
    }
}

TEST_F(StorePolicyTest, PassesOverGoodsWhoseButtonDidNothing)
{
    // The profile stays the same for all three calls, so only the passed-over set can change the
    // answer: 301, then 201, then nothing valid.
    Boot("{\"mSaveVersion\":1,\"gold\":\"700\",\"Weapon_101_Lv\":\"9\"}");
    EXPECT_EQ(host::StoreShopper::NextPurchase({}).id, 301);
    EXPECT_EQ(host::StoreShopper::NextPurchase({301}).id, 201);
    EXPECT_FALSE(host::StoreShopper::NextPurchase({301, 201}).valid());
}

} // namespace
