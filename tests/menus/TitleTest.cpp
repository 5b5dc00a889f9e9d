// The title screen from its real scene file: the once-a-day bookkeeping
// against the local calendar (clock changes and damaged dates included), the
// first-play chain of offers and what reaches the save file on the way, the
// title gem package, and where PLAY leads.
#include <string>

#include "data/GameDataCenter.h"
#include "framework/SceneManager.h"
#include "menus/DialogsFixture.h"
#include "menus/PkgDialogBase.h"
#include "menus/TitleManager.h"
#include "platform/PlatformManager.h"

namespace kftest {

using engine::Node;

// Drives the title screen and its daily login check, then compares the profile in memory with the
// save on disk. The first two tests pass dates straight to the check; the later ones boot the
// title, which runs the check itself, and go on from there by taps or a scene change. The
// first-play tests depend on order: a package dialog is up only some steps after the one before it
// has closed, and saving stays off while the opening gift is up. Where PLAY leads is read from the
// scene manager's current scene.
class TitleTest : public DialogsTest {
protected:
    // With nothing but a version in the save there is no login date, gold or tutorial mark, which
    // is what sets off the first-play chain.
    static std::string FreshPlayer() { return "{\"mSaveVersion\":1}"; }
    Node* TitleNode() const { return Scene()->getChildByPath("//TitleManager"); }
    bool Up(Node* node) const { return Dialogs()->IsShowing(node); }
};

// Calls the check directly with a chosen date, so the rows do not depend on the machine's clock.
TEST_F(TitleTest, DailyBookkeepingFollowsTheCalendarDay)
{
    BootBare();
    GameDataCenter* p = Profile();
    struct Case {
        const char* note;
        const char* last;
        int days;   ///< continuous login days before
        bool award; ///< pending before
        const char* today;
        int daysAfter;
        bool awardAfter;
        const char* lastAfter;
    };
    // The count goes up by one on a later day and runs from 1 to 7: 3 becomes 4, while 7, 50 and
    // -4 all become 1. A stored date one day ahead is kept, but one from 2099 is replaced by
    // today; both clear the count and the pending award.
    const Case cases[] = {
        {"first launch ever", "", 0, false, "2024-5-10", 1, true, "2024-5-10"},
        {"same day", "2024-5-10", 3, false, "2024-5-10", 3, false, "2024-5-10"},
        {"same day, leading zeros", "2024-05-10", 3, false, "2024-5-10", 3, false, "2024-5-10"},
        {"next day", "2024-5-9", 3, false, "2024-5-10", 4, true, "2024-5-10"},
        {"a gap keeps the count", "2024-4-1", 3, false, "2024-5-10", 4, true, "2024-5-10"},
        {"seven wraps to one", "2024-5-9", 7, false, "2024-5-10", 1, true, "2024-5-10"},
        {"a count beyond seven restarts", "2024-5-9", 50, false, "2024-5-10", 1, true, "2024-5-10"},
        {"a negative count restarts", "2024-5-9", -4, false, "2024-5-10", 1, true, "2024-5-10"},
        {"over a year end", "2023-12-31", 2, false, "2024-1-1", 3, true, "2024-1-1"},
        {"clock set back a day", "2024-5-11", 3, true, "2024-5-10", 0, false, "2024-5-11"},
        {"save from the future", "2099-1-1", 3, true, "2024-5-10", 0, false, "2024-5-10"},
        {"date that does not parse", "garbage", 3, false, "2024-5-10", 4, true, "2024-5-10"},
        {"impossible date", "2024-2-31", 3, false, "2024-5-10", 4, true, "2024-5-10"},
    };
    // One profile serves all rows, so every field the check may change is set again first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        p->setLastLogin(c.last);
        p->setContinueLoginDays(c.days);
        p->setHasLoginAward(c.award);
        // Starts above zero so that a restart, which sets it to 0, can be told from a roll count
        // left alone.
        p->setTodayRollTimes(2);
        bool newDay = TitleManager::CheckDailyLogin(p, c.today);
        // The return value and the pending award agree in every row, so one column covers both.
        EXPECT_EQ(newDay, c.awardAfter);
        EXPECT_EQ(p->getContinueLoginDays(), c.daysAfter);
        EXPECT_EQ(p->getHasLoginAward(), c.awardAfter);
        EXPECT_EQ(p->getLastLogin(), c.lastAfter);
        // The roll restarts with a new day, and with a day from the future that is given up.
        const bool restarted =
            std::string(c.lastAfter) != c.last && std::string(c.note).find("zeros") == std::string::npos;
        // The date text changing stands for a restart, except in the leading zeros row:
        // "2024-05-10" is rewritten as "2024-5-10" but is still the same day, so the 2 stays.
        EXPECT_EQ(p->getTodayRollTimes(), restarted ? 0 : 2);
    }
}

// Follows one profile through a series of clock changes, where each call starts from the date and
// count the last one left.
TEST_F(TitleTest, AClockSetBackAndForwardNeverGrantsADayTwiceNorBlocksTheNext)
{
    BootBare();
    GameDataCenter* p = Profile();
    p->setLastLogin("2024-5-9");
    p->setContinueLoginDays(2);
    ASSERT_TRUE(TitleManager::CheckDailyLogin(p, "2024-5-10"));
    p->setHasLoginAward(false); // taken
    EXPECT_FALSE(TitleManager::CheckDailyLogin(p, "2024-5-8")) << "back two days";
    EXPECT_FALSE(TitleManager::CheckDailyLogin(p, "2024-5-10")) << "forward again: that day was had";
    EXPECT_FALSE(p->getHasLoginAward());
    EXPECT_TRUE(TitleManager::CheckDailyLogin(p, "2024-5-11")) << "the next day still comes";
    // The count went 2, 3, then 0 when the clock was set back, so the new day makes it 1 and not
    // 4.
    EXPECT_EQ(p->getContinueLoginDays(), 1);

    p->setLastLogin("2031-7-7"); // a save from a clock years ahead
    // The far date is given up here without an award, and 2024-5-12 takes its place; that is why
    // the 13th counts as a new day.
    EXPECT_FALSE(TitleManager::CheckDailyLogin(p, "2024-5-12"));
    EXPECT_TRUE(TitleManager::CheckDailyLogin(p, "2024-5-13")) << "not blocked until 2031";
}

TEST_F(TitleTest, ANewDayOnTheTitleIsSavedAndGreetsWithTheLoginAward)
{
    // Must come before the boot, because the title has already done its daily check by the time
    // Boot returns.
    engine::Calendar::setOverride({2024, 5, 11});
    Boot(ReturningPlayer());
    EXPECT_EQ(Profile()->getContinueLoginDays(), 4);
    EXPECT_TRUE(Profile()->getHasLoginAward());
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedText(file, "LastLogin"), "2024-5-11");
    EXPECT_EQ(SavedInt(file, "ContinueLoginDays"), 4);
    EXPECT_EQ(Profile()->GetArg("FirstPlay", ""), "false");
    ASSERT_NE(TitleNode()->getChildByName("Btn_Start"), nullptr);
}

// Walks the chain 27, 18, 28, closing each dialog so that the next can open.
TEST_F(TitleTest, FirstPlayChainRunsOfferByOfferAndSavesTheGiftWithItsMark)
{
    Boot(FreshPlayer());
    GameDataCenter* p = Profile();
    EXPECT_EQ(p->GetArg("FirstPlay", ""), "true");
    Node* gift = Dialogs()->GetPkgNode(27);
    Step(12);
    ASSERT_TRUE(Up(gift));
    // Saving is held back while the gift is open, so the file can't hold the gold without the mark
    // that the gift is spent.
    EXPECT_FALSE(p->mCanSave);
    // The day was saved before saving was turned off: a relaunch does not start it again.
    EXPECT_EQ(SavedText(SavedFile(), "LastLogin"), "2024-5-10");

    TapPath(gift, "Btn_Take");
    // The gold is in memory at once; the file still has 0 until the dialog has closed and saving
    // is on again.
    EXPECT_EQ(p->getGold(), 1000);
    EXPECT_EQ(SavedInt(SavedFile(), "gold"), 0) << "not written while the gift is open";
    StepClose();
    EXPECT_TRUE(p->mCanSave);
    EXPECT_FALSE(p->getHasFreePkg(27));
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "gold"), 1000);
    EXPECT_EQ(SavedInt(file, "HasFreePkg_27", 1), 0) << "the goods and their mark in one save";

    Node* bundle = Dialogs()->GetPkgNode(18);
    Step(12);
    ASSERT_TRUE(Up(bundle));
    TapPath(bundle, "Btn_Close");
    StepClose();
    Node* carnival = Dialogs()->GetPkgNode(28);
    Step(12);
    ASSERT_TRUE(Up(carnival));
    EXPECT_FALSE(Up(bundle));
    TapPath(carnival, "Btn_Close");
    StepClose();
    EXPECT_FALSE(Up(carnival));
    // An empty callback means no further offer is waiting on a dialog being closed.
    EXPECT_FALSE(GlobalDialog::mHidePkgCallback) << "the chain has ended";
    EXPECT_EQ(Dialogs()->mHideCallbackKeep, 0);
    if (Node* award = Dialogs()->GetLoginAwardNode()) {
        EXPECT_TRUE(Up(award)) << "the login award ends the chain";
    }
}

// The gift's closing normally turns saving back on. Here the scene changes while it is open, so
// its pending callback is dropped and saving has to be restored another way.
TEST_F(TitleTest, LeavingTheTitleDuringTheGiftTurnsSavingBackOn)
{
    Boot(FreshPlayer());
    Step(12);
    ASSERT_TRUE(Up(Dialogs()->GetPkgNode(27)));
    ASSERT_FALSE(Profile()->mCanSave);
    SceneManager::getInstance()->LoadScene(ESceneName::Map);
    Step(3);
    EXPECT_TRUE(Profile()->mCanSave);
    EXPECT_EQ(Dialogs()->mDroppedCallbacks, 1);
    // Unlike closing the dialog, which spends the offer even when nothing is taken, leaving the
    // scene keeps it.
    EXPECT_TRUE(Profile()->getHasFreePkg(27)) << "a gift not taken is offered again";
    Profile()->addGold(5);
    EXPECT_TRUE(Profile()->SaveData());
}

TEST_F(TitleTest, RefusedFirstPlayOffersNeverStrandThePlayer)
{
    // Every offer of the chain closed without taking it: the chain still ends, and PLAY is there.
    Boot(FreshPlayer());
    // The order matters: each offer comes up only after the one before it is closed.
    for (int id : {27, 18, 28}) {
        SCOPED_TRACE(id);
        Node* dialog = Dialogs()->GetPkgNode(id);
        Step(12);
        ASSERT_TRUE(Up(dialog));
        TapPath(dialog, "Btn_Close");
        StepClose();
    }
    EXPECT_FALSE(GlobalDialog::mHidePkgCallback);
    EXPECT_TRUE(Profile()->mCanSave);
    // Closing the gift untaken uses it up, and the gold stays at 0.
    EXPECT_FALSE(Profile()->getHasFreePkg(27));
    EXPECT_EQ(Profile()->getGold(), 0);
    // The chain ends on today's login award; once that is closed the start button is there.
    Dialogs()->ShowLoginAwardUI(false);
    ASSERT_NE(TitleNode()->getChildByName("Btn_Start"), nullptr);
    TapPath(TitleNode(), "Btn_Start");
    Step(2);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle) << "the tutorial battle";
}

// The save has the title package not yet taken and the tutorial passed, so the package stands in
// for the start button and taking it leads on to the map.
TEST_F(TitleTest, TitleGemPackageReplacesTheStartButtonAndStartsTheGameWhenClosed)
{
    Boot(ReturningPlayer(R"("TitlePkg":0,"Tutorial_888":1)"));
    Step(2);
    Node* pkg = Dialogs()->GetTitleGemPkgNode();
    ASSERT_TRUE(Up(pkg));
    EXPECT_EQ(TitleNode()->getChildByName("Btn_Start"), nullptr);
    const int gems = Profile()->getGem();
    TapPath(pkg, "Btn_Take");
    Step(2);
    EXPECT_EQ(Profile()->getGem(), gems + 120);
    EXPECT_TRUE(Profile()->hasTitlePkg()) << "taken on the title: not offered again";
    EXPECT_EQ(SavedInt(SavedFile(), "TitlePkg"), 1);
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Map);
}

TEST_F(TitleTest, PlayLeadsToTheTutorialBattleOrTheMap)
{
    // Each pass boots again with its own save: without the tutorial mark PLAY opens the battle,
    // with it the map.
    for (bool passed : {false, true}) {
        SCOPED_TRACE(passed);
        Boot(ReturningPlayer(passed ? R"("Tutorial_888":1)" : ""));
        TapPath(TitleNode(), "Btn_Start");
        Step(2);
        EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, passed ? ESceneName::Map : ESceneName::Battle);
    }
}

TEST_F(TitleTest, GiftButtonGrantsTheGemPackageOncePerTap)
{
    Boot(ReturningPlayer());
    const int gems = Profile()->getGem();
    TapPath(TitleNode(), "Btn_Pkg");
    // The second tap comes with no step asked for in between; the gems must rise by 120 in all,
    // not 240.
    TapPath(TitleNode(), "Btn_Pkg"); // double tap
    EXPECT_EQ(Profile()->getGem(), gems + 120);
    EXPECT_TRUE(Profile()->hasTitlePkg());
}

} // namespace kftest
