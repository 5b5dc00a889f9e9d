// The shop through its real files: tabs, the dragged row of cards, and every
// exchange checked in memory and on the save file, including exchange records
// whose prices, amounts and types could give goods away.
#include <string>
#include <vector>

#include "data/GameDataCenter.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "framework/DialogSeam.h"
#include "menus/DialogsFixture.h"
#include "menus/ShopCardUI.h"
#include "menus/ShopUI.h"

namespace kftest {

using engine::Node;
using engine::Vec2;

// Drives the shop through simulated touches and reads results from the profile, from a fresh
// decode of the save and from the shop's own fields. Gold exchanges have ids such as 2101 and gem
// exchanges such as 2203, and the helpers use that split to find cards. Exchange records are
// shared through TableManager, so a test should change them only through Edit, which remembers
// what TearDown has to put back.
class ShopTest : public DialogsTest {
protected:
    void TearDown() override
    {
        // Exchange records edited by a test get their table values back.
        for (auto& [id, values] : mSavedRecords)
            TableManager::GetStoreExchange(id)->values() = values;
        DialogsTest::TearDown();
    }

    // Tab 1 is gold and 2 is gems, while -1 leaves the choice to the shop. Returns null when no
    // shop node or component exists.
    ShopUI* Open(int tab)
    {
        Dialogs()->ShowShop(tab);
        Step(2);
        Node* node = Dialogs()->GetShopNode();
        return node ? dynamic_cast<ShopUI*>(node->getComponent("ShopUI")) : nullptr;
    }
    /// The card showing exchange id.
    Node* Card(int id) const
    {
        Node* shop = Dialogs()->GetShopNode();
        // The id picks the group: 2203 is above 2200 and is looked for among the gems, 2101 among
        // the gold cards. The match is on the id a card holds now, so a card given another id is
        // no longer found under its old one.
        Node* group = shop->getChildByPath(id > 2200 ? "//Group_Gem" : "//Group_Gold");
        for (Node* card : group->getChildren()) {
            auto* ui = dynamic_cast<ShopCardUI*>(card->getComponent("ShopCardUI"));
            if (ui && ui->mExchangeId == id) return card;
        }
        return nullptr;
    }
    // A failed assertion here only leaves this helper; the calling test runs on.
    void Buy(int id)
    {
        Node* card = Card(id);
        ASSERT_NE(card, nullptr) << id;
        TapPath(card, "Btn_Buy");
    }
    /// Sets a cell of an exchange record for this test.
    void Edit(int id, const std::string& column, const std::string& value)
    {
        TStoreExchange* record = TableManager::GetStoreExchange(id);
        ASSERT_NE(record, nullptr);
        // emplace keeps the first copy, so editing the same record twice still restores the
        // table's values and not the result of the first edit. The copy has to be taken before the
        // cell is written.
        mSavedRecords.emplace(id, record->values());
        record->values()[column] = engine::Value(value);
    }
    std::map<int, engine::ValueMap> mSavedRecords;
};

TEST_F(ShopTest, TabsOpenWhereTheyWereLeft)
{
    BootBare();
    ShopUI* shop = Open(-1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->mShopTab, 1) << "the gold tab the first time";
    Node* gold = shop->mGoldGroup;
    Node* gem = shop->mGemGroup;
    EXPECT_FLOAT_EQ(gold->getPositionY(), 0.f);
    // The group that is not shown is parked 600 below the visible one rather than removed, so both
    // can be inspected at any time.
    EXPECT_FLOAT_EQ(gem->getPositionY(), -600.f);
    EXPECT_EQ(gold->getChildrenCount(), 5u);
    EXPECT_EQ(gem->getChildrenCount(), 5u);
    // Ids run from right to left: the first card stands at 550 and the fifth at -350.
    EXPECT_FLOAT_EQ(Card(2101)->getPositionX(), 550.f);
    EXPECT_FLOAT_EQ(Card(2105)->getPositionX(), -350.f);

    TapPath(Dialogs()->GetShopNode(), "Tab_2");
    Step(20);
    EXPECT_EQ(shop->mShopTab, 2);
    EXPECT_FLOAT_EQ(gem->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(gold->getPositionY(), -600.f);

    int closed = 0;
    // The callback has to run for the first close only and is cleared by it; the second tap would
    // otherwise raise the count to 2. The shop node outlives closing, merely detached from its
    // parent, which is why it can still be asked for below.
    GlobalDialog::mHideShopCallback = [&closed] { ++closed; };
    TapPath(Dialogs()->GetShopNode(), "Btn_Close");
    TapPath(Dialogs()->GetShopNode(), "Btn_Close");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Dialogs()->GetShopNode()->getParent(), nullptr);
    EXPECT_FALSE(GlobalDialog::mHideShopCallback);

    shop = Open(-1);
    EXPECT_EQ(shop->mShopTab, 2) << "-1 keeps the last tab";
    EXPECT_EQ(Card(2101)->getParent()->getChildrenCount(), 5u) << "cards are made once";
    Open(1);
    EXPECT_EQ(shop->mShopTab, 1);
}

TEST_F(ShopTest, TheRowDragsWithinItsBoundsFromAnywhereOnItAndATapStillBuys)
{
    BootBare(ReturningPlayer(R"("gem":50,"gold":0)"));
    ShopUI* shop = Open(1);
    Node* gold = shop->mGoldGroup;
    Node* strip = Dialogs()->GetShopNode()->getChildByPath("//Panel_Card");
    const Vec2 empty = strip->convertToWorldSpaceAR(Vec2(0, -160)); // below the cards
    mHarness->TouchDown(empty);
    Step();
    mHarness->TouchMove(empty + Vec2(300, 0));
    Step();
    EXPECT_FLOAT_EQ(gold->getPositionX(), 0.f) << "stopped at 0 to the right";
    mHarness->TouchMove(empty + Vec2(-500, 0));
    Step();
    EXPECT_FLOAT_EQ(gold->getPositionX(), -200.f) << "stopped at -200 to the left";
    // The row follows the distance from the touch-down point, not the sum of the moves. It began
    // at 0, so -100 gives -100; adding this move's +400 to the clamped -200 would have ended at
    // the right-hand stop, 0.
    mHarness->TouchMove(empty + Vec2(-100, 0));
    Step();
    EXPECT_FLOAT_EQ(gold->getPositionX(), -100.f);
    mHarness->TouchUp(empty + Vec2(-100, 0));
    Step();
    mHarness->TouchMove(empty + Vec2(200, 0));
    Step();
    EXPECT_FLOAT_EQ(gold->getPositionX(), -100.f) << "no drag after the finger is up";

    // The cards fill the row: a drag that starts on a card's picture moves it too.
    const Vec2 picture = Card(2103)->getChildByPath("//Card_Icon")->convertToWorldSpaceAR(Vec2(0, 0));
    mHarness->TouchDown(picture);
    Step();
    mHarness->TouchMove(picture + Vec2(80, 0));
    Step();
    mHarness->TouchUp(picture + Vec2(80, 0));
    Step();
    // The row was at -100 when the finger went down, and 80 to the right gives -20.
    EXPECT_FLOAT_EQ(gold->getPositionX(), -20.f);

    // On a buy button: the button lets the finger go once it travels (its pressed look undone while
    // the finger is still down), the row follows, nothing is bought.
    const int gems = Profile()->getGem();
    Node* buy = Card(2103)->getChildByPath("//Btn_Buy");
    const float rest = buy->getScale();
    const Vec2 button = buy->convertToWorldSpaceAR(Vec2(0, 0));
    mHarness->TouchDown(button);
    Step(3);
    EXPECT_LT(buy->getScale(), rest) << "pressed";
    mHarness->TouchMove(button + Vec2(-60, 0));
    Step(6);
    EXPECT_FLOAT_EQ(buy->getScale(), rest) << "let go while the finger is down";
    // The finger returns to the very spot it pressed, so releasing it there would count as a tap
    // if the button had not already dropped the touch.
    mHarness->TouchMove(button);
    Step();
    mHarness->TouchUp(button);
    Step(2);
    EXPECT_FLOAT_EQ(gold->getPositionX(), -20.f) << "back where the drag started";
    EXPECT_EQ(Profile()->getGem(), gems) << "a drag that comes back to its start still buys nothing";

    // A tap on it buys.
    mHarness->Tap(buy->convertToWorldSpaceAR(Vec2(0, 0)));
    Step(2);
    EXPECT_LT(Profile()->getGem(), gems);
}

TEST_F(ShopTest, GoldForGemsIsOnePaymentAndOneSave)
{
    BootBare(ReturningPlayer(R"("gem":15,"gold":7)"));
    Open(1);
    GrantRecorder* rec = Record();
    Buy(2101); // 500 gold for 10 gems
    Buy(2101); // the second tap of a double tap
    // One purchase only: 7 + 500 gold and 15 - 10 gems. A second one would show as 1007 gold and
    // -5 gems.
    EXPECT_EQ(Profile()->getGold(), 507);
    EXPECT_EQ(Profile()->getGem(), 5);
    // Buying gold changes the balance without announcing a grant, unlike a gem exchange, which
    // reports its id.
    EXPECT_TRUE(rec->mGranted.empty());
    EXPECT_GE(rec->mUpdates, 1);
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "gold"), 507);
    EXPECT_EQ(SavedInt(file, "gem"), 5);

    // Too few gems: nothing changes and the gem tab opens.
    Step(30);
    Buy(2101);
    Step(20);
    EXPECT_EQ(Profile()->getGold(), 507);
    EXPECT_EQ(Profile()->getGem(), 5);
    EXPECT_EQ(dynamic_cast<ShopUI*>(Dialogs()->GetShopNode()->getComponent("ShopUI"))->mShopTab, 2);
    EXPECT_EQ(SavedInt(SavedFile(), "gem"), 5);
}

TEST_F(ShopTest, GemExchangesAreGrantedAtOnce)
{
    BootBare(ReturningPlayer(R"("gem":1)"));
    Open(2);
    GrantRecorder* rec = Record();
    Buy(2203); // 350 gems
    // The single gem held at the start plus 350; the sum shows that the grant adds to the balance
    // instead of replacing it.
    EXPECT_EQ(Profile()->getGem(), 351);
    EXPECT_EQ(rec->mGranted, std::vector<int>{2203});
    EXPECT_EQ(SavedInt(SavedFile(), "gem"), 351);
}

// Each case spoils one cell of an otherwise valid record and expects both balances to stay at 100.
// Taken at face value, a price of -10 would turn 100 gems into 110, and an amount of -500 would
// leave -400 gold.
TEST_F(ShopTest, ExchangesThatWouldGiveGoodsAwayAreRefused)
{
    struct Case {
        int id;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {2101, "mBuyPrice", "0"},    {2101, "mBuyPrice", "-10"},    {2101, "mBuyPrice", ""},
        {2101, "mBuyType", "0"},     {2101, "mBuyType", "7"},       {2101, "mBuyType", "3"},
        {2101, "mItemAmount", "0"},  {2101, "mItemAmount", "-500"}, {2101, "mItemType", "4"},
        {2203, "mItemAmount", "-5"}, {2203, "mItemType", "1"},      {2203, "mItemType", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.column + "=" + c.value);
        BootBare(ReturningPlayer(R"("gem":100,"gold":100)"));
        // Edited before the shop is opened, so the changed record is already in place when the
        // cards are shown.
        Edit(c.id, c.column, c.value);
        Open(c.id > 2200 ? 2 : 1);
        GrantRecorder* rec = Record();
        Buy(c.id);
        EXPECT_EQ(Profile()->getGold(), 100);
        EXPECT_EQ(Profile()->getGem(), 100);
        EXPECT_TRUE(rec->mGranted.empty()) << "nothing is announced as granted";
        engine::ValueMap file = SavedFile();
        EXPECT_EQ(SavedInt(file, "gold"), 100);
        EXPECT_EQ(SavedInt(file, "gem"), 100);
        // Restored after each case, not just in TearDown. Otherwise the blank price of the third
        // case would still be there in the fourth, and a refusal would say nothing about the buy
        // type being tested.
        for (auto& [id, values] : mSavedRecords)
            TableManager::GetStoreExchange(id)->values() = values;
        mSavedRecords.clear();
    }
}

TEST_F(ShopTest, CardsKeepTheExchangeIdAndBuyNothingWithoutARecord)
{
    BootBare(ReturningPlayer(R"("gem":100)"));
    Open(1);
    Node* card = Card(2102);
    auto* ui = dynamic_cast<ShopCardUI*>(card->getComponent("ShopCardUI"));
    // No record belongs to 2999, so the card hides its picture and Buy reports false. Giving it a
    // real record afterwards must make the same card usable again.
    ui->SetExchangeId(2999);
    EXPECT_FALSE(ui->Buy());
    EXPECT_FALSE(card->getChildByPath("//Card_Icon")->isVisible());
    ui->SetExchange(TableManager::GetStoreExchange(2102));
    EXPECT_EQ(ui->mExchangeId, 2102);
    EXPECT_TRUE(ui->Buy());
    // The exchange costs 22 gems: 100 - 22 = 78.
    EXPECT_EQ(Profile()->getGem(), 78);
}

TEST_F(ShopTest, BuysDuringATabChangeAreIgnored)
{
    BootBare(ReturningPlayer(R"("gem":100)"));
    ShopUI* shop = Open(1);
    // No frame is stepped between this and Buy, so the tab change is still under way when the
    // purchase is tried. Buy is called directly to get its result.
    shop->ShiftTab(2);
    auto* ui = dynamic_cast<ShopCardUI*>(Card(2101)->getComponent("ShopCardUI"));
    EXPECT_FALSE(ui->Buy());
    EXPECT_EQ(Profile()->getGem(), 100);
    Step(20);
    // Back to the gold tab, with time for the slide to end. The same card component then sells
    // normally, 100 - 10 = 90, so the refusal was only temporary.
    shop->ShiftTab(1);
    Step(20);
    EXPECT_TRUE(ui->Buy());
    EXPECT_EQ(Profile()->getGem(), 90);
}

TEST_F(ShopTest, TheBattleSeamOpensTheShopAndHearsItClose)
{
    BootBare();
    int closed = 0;
    // Here the close callback is handed over with the request instead of being set on
    // GlobalDialog. It must stay silent while the shop opens and run once on closing; it captures
    // a local by reference, so the shop has to be closed before the test returns.
    DialogSeam::get()->ShowShop(2, [&closed] { ++closed; });
    Step(2);
    ShopUI* shop = dynamic_cast<ShopUI*>(Dialogs()->GetShopNode()->getComponent("ShopUI"));
    EXPECT_EQ(shop->mShopTab, 2);
    EXPECT_EQ(closed, 0);
    TapPath(Dialogs()->GetShopNode(), "Btn_Close");
    EXPECT_EQ(closed, 1);
}

} // namespace kftest
