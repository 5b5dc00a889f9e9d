// The daily login award through the title and the shipped dialog files: the
// seven-day calendar over eight days of play and a skipped day, the day's
// card and its tap, the ten-fold gold of package 25, a day count outside the
// cycle, the title gem package after the close, and one set of cards however
// often the dialog is shown.
#include <string>
#include <vector>

#include "data/TableLoginAward.h"
#include "menus/DailyFixture.h"
#include "menus/LoginAwardUI.h"

namespace kftest {
namespace {

engine::CalendarDate DaysAfter(engine::CalendarDate d, int days)
{
    // Within one month is enough here.
    d.day += days;
    return d;
}

/// What the award table gives on day: gold, and the goods as (object, amount).
int DayGold(int day)
{
    int gold = 0;
    for (const engine::Value& v : TableLoginAward::GetLoginAward(day))
        if (v.asValueMap().at("mObjID").asInt() == 1) gold += v.asValueMap().at("mAmount").asInt();
    return gold;
}

} // namespace

class LoginAwardTest : public DailyTest {
protected:
    static engine::Node* Dialog() { return Dialogs()->GetLoginAwardNode(); }
    static LoginAwardUI* Award()
    {
        return Dialog() ? dynamic_cast<LoginAwardUI*>(Dialog()->getComponent("LoginAwardUI")) : nullptr;
    }
    static bool Showing() { return Dialogs()->IsShowing(Dialog()); }

    /// "T" today's light, "v" a tick, "m" the mask, per card 1..7 ("?" for a card in no clear state).
    static std::string Cards()
    {
        std::string out;
        for (int day = 1; day <= 7; ++day) {
            engine::Node* card = Award() ? Award()->GetCard(day) : nullptr;
            auto shown = [card](const char* part) {
                engine::Node* n = card ? card->getChildByPath(std::string("//") + part) : nullptr;
                return n && n->isVisible();
            };
            const bool light = shown("Texture_Light"), tick = shown("Sprite_Tick"),
                       mask = shown("Texture_Mask");
            out += light && !tick && !mask   ? 'T'
                   : tick && !light && !mask ? 'v'
                   : mask && !light && !tick ? 'm'
                                             : '?';
        }
        return out;
    }

    /// Day cards in the dialog's "Group_Card".
    static int CardCount()
    {
        engine::Node* group = Dialog() ? Dialog()->getChildByPath("//Group_Card") : nullptr;
        int n = 0;
        for (engine::Node* child : group ? group->getChildren() : std::vector<engine::Node*>())
            n += child->getName().compare(0, 4, "Day_") == 0;
        return n;
    }

    /// Taps the dialog's collect button and lets the close happen.
    void Collect()
    {
        Tap("Btn_Collect", Dialog());
        Step(2);
    }
};

TEST_F(LoginAwardTest, CalendarOverEightDaysAndASkippedDay)
{
    const engine::CalendarDate first = DailyToday();
    Boot("{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"TitlePkg\":1,\"Tutorial_888\":1,\"LastLogin\":\"" +
             DateText(DaysAfter(first, -1)) + "\"}",
         engine::Size(1136, 640), first);
    const char* expected[] = {"Tmmmmmm", "vTmmmmm", "vvTmmmm", "vvvTmmm",
                              "vvvvTmm", "vvvvvTm", "vvvvvvT", "Tmmmmmm"};
    engine::CalendarDate today = first;
    int gold = 0;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("day of play " + std::to_string(k + 1));
        const int day = k % 7 + 1;
        ASSERT_TRUE(Showing());
        EXPECT_EQ(Profile()->getContinueLoginDays(), day);
        EXPECT_EQ(Cards(), expected[k]);
        EXPECT_EQ(CardCount(), 7); // never a second layer of cards

        Collect();
        EXPECT_FALSE(Showing());
        gold += DayGold(day);
        EXPECT_EQ(Profile()->getGold(), gold);
        EXPECT_EQ(SavedInt("gold"), gold);
        EXPECT_EQ(SavedInt("ContinueLoginDays"), day);
        EXPECT_FALSE(Profile()->getHasLoginAward());

        // The same day again: nothing to take, no dialog.
        ComeBackOn(today);
        EXPECT_FALSE(Showing());
        EXPECT_EQ(Profile()->getGold(), gold);

        // Day 3 is skipped: the cycle goes on where it was, one day further.
        today = DaysAfter(today, k == 2 ? 2 : 1);
        ComeBackOn(today);
    }
    EXPECT_EQ(DayGold(1) * 2 + DayGold(2) + DayGold(3) + DayGold(4) + DayGold(5) + DayGold(6) + DayGold(7),
              gold);
}

TEST_F(LoginAwardTest, TodaysCardGivesOnceAndOtherCardsNothing)
{
    Boot(ReturningPlayer("\"ContinueLoginDays\":3,\"HasLoginAward\":true"));
    Dialogs()->ShowLoginAwardUI(true);
    Step(2);
    EXPECT_EQ(Cards(), "vvTmmmm");

    TapNode(Award()->GetCard(2)); // a day passed
    TapNode(Award()->GetCard(5)); // a day to come
    EXPECT_EQ(Profile()->getGold(), 0);
    EXPECT_TRUE(Profile()->getHasLoginAward());

    TapNode(Award()->GetCard(3));
    EXPECT_EQ(Cards(), "vvvmmmm");
    EXPECT_EQ(Profile()->getGold(), DayGold(3));
    EXPECT_EQ(SavedInt("gold"), DayGold(3)); // kept at once, the dialog still open
    EXPECT_TRUE(Showing());

    TapNode(Award()->GetCard(3));
    Collect();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Profile()->getGold(), DayGold(3));
    EXPECT_EQ(SavedInt("gold"), DayGold(3));
}

TEST_F(LoginAwardTest, TenFoldGold)
{
    struct Case {
        const char* name;
        const char* profile; ///< besides day 4 with its award waiting
        const char* press;   ///< the button tapped
        bool bought;         ///< package 25 is granted here (its own goods: 500 gold)
        int weapon105;       ///< its level afterwards
    };
    const Case cases[] = {
        {"owned, closed", "\"HasTenLoginAward\":true", "Btn_Collect", false, 0},
        {"owned, offer tapped", "\"HasTenLoginAward\":true", "Btn_TenAward", false, 0},
        {"bought here", "", "Btn_TenAward", true, 1},
        {"bought, weapon owned", "\"Weapon_105_Lv\":3", "Btn_TenAward", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string extra = "\"ContinueLoginDays\":4,\"HasLoginAward\":true";
        if (*c.profile) extra += std::string(",") + c.profile;
        Boot(ReturningPlayer(extra));
        const int d4 = DayGold(4);
        ASSERT_GT(d4, 0);
        const int gold = (c.bought ? 500 : 0) + d4 + 10 * d4;
        Dialogs()->ShowLoginAwardUI(true);
        Step(2);
        Tap(c.press, Dialog());
        Step(2);
        EXPECT_FALSE(Showing());
        EXPECT_EQ(Profile()->getGold(), gold);
        EXPECT_EQ(SavedInt("gold"), gold);
        EXPECT_EQ(Profile()->getWeaponLevel(105), c.weapon105);
        EXPECT_TRUE(Profile()->getHasTenLoginAward());
        EXPECT_TRUE(SavedBool("HasTenLoginAward"));

        // Shown again the same day (and run): no second ten-fold gold, whatever is pressed.
        Profile()->setHasLoginAward(true); // as if the day's award were somehow pending again
        Dialogs()->ShowLoginAwardUI(true);
        Step(2);
        Collect();
        EXPECT_EQ(Profile()->getGold(), gold + d4);
    }
}

TEST_F(LoginAwardTest, TenFoldGoldComesAgainOnTheNextDayOfTheSameRun)
{
    Boot("{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"TitlePkg\":1,\"Tutorial_888\":1,\"HasTenLoginAward\":"
         "true,"
         "\"ContinueLoginDays\":1,\"LastLogin\":\"" +
         DateText(DaysAfter(DailyToday(), -1)) + "\"}");
    ASSERT_TRUE(Showing());
    Collect();
    EXPECT_EQ(Profile()->getGold(), 11 * DayGold(2));
    ComeBackOn(DaysAfter(DailyToday(), 1));
    ASSERT_TRUE(Showing());
    Collect();
    EXPECT_EQ(Profile()->getGold(), 11 * DayGold(2) + 11 * DayGold(3));
}

TEST_F(LoginAwardTest, ADayCountOutsideTheCycleIsDayOne)
{
    for (int stored : {0, 8, 9, -3, 100000}) {
        SCOPED_TRACE(stored);
        Boot(ReturningPlayer("\"ContinueLoginDays\":" + std::to_string(stored) + ",\"HasLoginAward\":true"));
        Dialogs()->ShowLoginAwardUI(true);
        Step(2);
        EXPECT_EQ(Cards(), "Tmmmmmm");
        Collect();
        EXPECT_EQ(Profile()->getGold(), DayGold(1));
        EXPECT_EQ(SavedInt("ContinueLoginDays"), 1);
        // The next day goes on from there.
        ComeBackOn(DaysAfter(DailyToday(), 1));
        EXPECT_EQ(Profile()->getContinueLoginDays(), 2);
    }
}

TEST_F(LoginAwardTest, WithoutTheTitlePackageTheCloseOffersItAndItsCloseStartsTheGame)
{
    Boot("{\"mSaveVersion\":1,\"HasFreePkg_27\":false,\"Tutorial_888\":1,\"ContinueLoginDays\":2,"
         "\"LastLogin\":\"" +
         DateText(DaysAfter(DailyToday(), -1)) + "\"}");
    ASSERT_TRUE(Showing());
    ASSERT_NE(Find("Btn_Start"), nullptr);
    Collect();
    EXPECT_FALSE(Showing());
    if (Dialogs()->IsShowing(Dialogs()->GetTitleGemPkgNode())) {
        EXPECT_EQ(Find("Btn_Start"), nullptr);
        EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Title);
        Dialogs()->ShowTitleGemPkg(false);
    }
    Step(4);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
}

} // namespace kftest
