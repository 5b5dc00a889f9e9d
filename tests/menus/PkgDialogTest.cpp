// Package offers through their real dialog files: taking and refusing each
// kind, what reaches the profile and the save file, the hide callbacks and
// their chains, and the offers that cannot be shown.
#include <fstream>
#include <vector>

#include "data/GameDataCenter.h"
#include "engine/platform/FileUtils.h"
#include "framework/DialogSeam.h"
#include "framework/YmNodeReader.h"
#include "menus/DialogsFixture.h"
#include "menus/MenuDialogSeam.h"
#include "menus/PkgDialogBase.h"
#include "platform/PlatformManager.h"

namespace kftest {

using engine::Node;

// The fixture drives offers as a player does: Offer puts one on the screen, TapPath presses its
// buttons, and StepClose lets the closing animation finish before the results are read. Results
// come from three places: the profile in memory, the save file read back, and the static
// PkgDialogBase::mCloseType, which keeps its last value between offers.
class PkgDialogTest : public DialogsTest {
protected:
    /// Shows package id with a callback that counts its runs.
    Node* Offer(int id)
    {
        // The slot holds a single callback for whichever offer closes next, so it is filled again
        // for each offer. Installing it here replaces whatever an earlier offer left behind.
        GlobalDialog::mHidePkgCallback = [this] { ++mClosed; };
        Dialogs()->ShowPkg(id, true);
        Step(12); // popped in
        return Dialogs()->GetPkgNode(id);
    }
    // Offer does not reset this count. A test that shows a second offer either zeroes it first or
    // expects the sum.
    int mClosed = 0;
};

// Follows one purchase from the tap to the save file, then shows the same package again to prove
// that the first closing left nothing stuck.
TEST_F(PkgDialogTest, TakingAnOfferGrantsItOnceSavesAndCloses)
{
    BootBare();
    // The recorder has to be in place before the tap, since it collects the ids as they are
    // granted.
    GrantRecorder* rec = Record();
    const int gold = Profile()->getGold();
    Node* dialog = Offer(13); // weapon 102 and 1000 gold
    ASSERT_TRUE(Dialogs()->IsShowing(dialog));

    TapPath(dialog, "Btn_Take");
    // Without a guard in the closing dialog this tap would grant again: the recorder would hold 13
    // twice and the gold would rise by 2000 instead of 1000.
    TapPath(dialog, "Btn_Take"); // a second tap while it closes
    StepClose();
    EXPECT_EQ(rec->mGranted, std::vector<int>{13});
    EXPECT_EQ(Profile()->getGold(), gold + 1000);
    EXPECT_EQ(Profile()->getWeaponLevel(102), 1);
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Taken);
    EXPECT_EQ(mClosed, 1);
    // Closing only takes the node off the scene. It stays alive, which is why the pointer can
    // still be used below and the second Offer returns the same one.
    EXPECT_EQ(dialog->getParent(), nullptr);
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "gold"), gold + 1000);
    EXPECT_EQ(SavedInt(file, "Weapon_102_Lv"), 1);

    // Shown again, the same node answers again.
    mClosed = 0;
    ASSERT_EQ(Offer(13), dialog);
    TapPath(dialog, "Btn_Close");
    StepClose();
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused);
    EXPECT_EQ(mClosed, 1);
    EXPECT_EQ(Profile()->getGold(), gold + 1000);
}

// Four attempts to close or take overlap here, and the first one decides: one callback, a refusal,
// and no gold.
TEST_F(PkgDialogTest, RefusingClosesOnceAndChangesNothing)
{
    BootBare();
    const int gold = Profile()->getGold();
    Node* dialog = Offer(19);
    TapPath(dialog, "Btn_Close");
    TapPath(dialog, "Btn_Take"); // during the closing animation
    TapPath(dialog, "Btn_Close");
    Dialogs()->ShowPkg(19, false); // and a hide from code
    StepClose();
    EXPECT_EQ(mClosed, 1) << "a dialog hides once";
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused);
    EXPECT_EQ(Profile()->getGold(), gold);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// A free package is given straight to the profile. The recorder therefore stays empty, and the
// package's own flag is what says it has been used.
TEST_F(PkgDialogTest, FreePackageGivesGoodsWithoutBroadcastAndMarksItself)
{
    BootBare();
    GrantRecorder* rec = Record();
    const int gold = Profile()->getGold();
    Node* dialog = Offer(29); // 3000 gold
    // The close type is static, so it is set to a known value first. If the free take wrote Taken,
    // the check below would see the change.
    PkgDialogBase::mCloseType = EPkgClose::Refused;
    TapPath(dialog, "Btn_Take");
    TapPath(dialog, "Btn_Take");
    StepClose();
    EXPECT_TRUE(rec->mGranted.empty());
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused) << "a free take leaves the close type";
    EXPECT_EQ(Profile()->getGold(), gold + 3000);
    EXPECT_EQ(mClosed, 1);
    EXPECT_FALSE(Profile()->getHasFreePkg(29));
    engine::ValueMap file = SavedFile();
    EXPECT_EQ(SavedInt(file, "gold"), gold + 3000);
    EXPECT_EQ(SavedInt(file, "HasFreePkg_29", 1), 0);
}

// This dialog leaves the scene within the tap itself, so the parent is checked with no StepClose
// in between.
TEST_F(PkgDialogTest, LoginPackageClosesThroughItsOwnPanel)
{
    BootBare(ReturningPlayer(R"("Enquip_Weapon_List":"101_0_0_-1_-1")"));
    const int gems = Profile()->getGem();
    const int slots = Profile()->getWeaponSlotCount();
    Dialogs()->ShowLoginPkg(true);
    Step();
    Node* dialog = Dialogs()->GetLoginPkgNode();
    ASSERT_TRUE(Dialogs()->IsShowing(dialog));
    TapPath(dialog, "Btn_Close");
    EXPECT_EQ(dialog->getParent(), nullptr) << "closed at once, without the offers' animation";
    // The refusal must not mark package 24 as bought, because the second half shows the same
    // dialog again and takes it.
    EXPECT_FALSE(Profile()->hasBuyPkg(24));

    Dialogs()->ShowLoginPkg(true);
    Step();
    TapPath(dialog, "Btn_Take");
    // The dialog is already off the scene when this tap comes. The gems must rise by 30 and the
    // slots by 1, not by twice that.
    TapPath(dialog, "Btn_Take");
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(Profile()->hasBuyPkg(24));
    EXPECT_EQ(Profile()->getGem(), gems + 30);
    EXPECT_EQ(Profile()->getWeaponSlotCount(), slots + 1);
    EXPECT_EQ(SavedInt(SavedFile(), "gem"), gems + 30);
}

// Unlike the numbered offers, this dialog runs its callback during the tap, so the count is read
// without stepping a frame.
TEST_F(PkgDialogTest, TitleGemPackageRunsTheCallbackAsItCloses)
{
    BootBare();
    int runs = 0;
    Dialogs()->ShowTitleGemPkg(true);
    GlobalDialog::mHidePkgCallback = [&runs] { ++runs; };
    Step();
    Node* dialog = Dialogs()->GetTitleGemPkgNode();
    ASSERT_TRUE(Dialogs()->IsShowing(dialog));
    EXPECT_EQ(dialog->getName(), "Pkg_Gem_2");
    const int gems = Profile()->getGem();
    TapPath(dialog, "Btn_Take");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(Profile()->getGem(), gems + 120);
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Taken);

    // Whatever the keep count, closing it runs the callback once and empties the slot.
    for (int keep : {0, 1, 3}) {
        SCOPED_TRACE(keep);
        runs = 0;
        // A chain of offers uses this count to protect a successor callback. The values 1 and 3
        // would keep the slot filled if this dialog obeyed the count, so they show that it does
        // not.
        Dialogs()->mHideCallbackKeep = keep;
        Dialogs()->ShowTitleGemPkg(true);
        GlobalDialog::mHidePkgCallback = [&runs] { ++runs; };
        Step();
        TapPath(dialog, "Btn_Close");
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(GlobalDialog::mHidePkgCallback) << "the callback stayed in its slot";
        EXPECT_EQ(Dialogs()->mHideCallbackKeep, keep) << "the count is the offers' business";
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
    // The loop leaves the count at 3, which would make a later offer's closing keep its callback.
    Dialogs()->mHideCallbackKeep = 0;
}

// An open offer listens to grants from anywhere and compares the id with its own. Here no button
// is pressed: 2201 and 19 pass it by, and 13 closes it as Taken.
TEST_F(PkgDialogTest, AnOfferClosesOnlyOnItsOwnGrant)
{
    BootBare();
    Node* dialog = Offer(13);
    PlatformManager::GrantPkg(2201); // a shop exchange
    PlatformManager::GrantPkg(19);   // another package
    StepClose();
    EXPECT_TRUE(Dialogs()->IsShowing(dialog));
    EXPECT_EQ(mClosed, 0);
    PlatformManager::GrantPkg(13);
    StepClose();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(mClosed, 1);
    EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Taken);
}

TEST_F(PkgDialogTest, OffersThatCannotBeShownCountAsRefused)
{
    BootBare();
    for (int id : {-1, 0, 10, 24, 25, 41, 1000}) {
        SCOPED_TRACE(id);
        int runs = 0;
        // Starts from the opposite value, so that Refused can only come from the failed show.
        PkgDialogBase::mCloseType = EPkgClose::Taken;
        Dialogs()->ShowPkg(id, true);
        // Set after the show, as the title and the level buttons do: it still runs.
        GlobalDialog::mHidePkgCallback = [&runs] { ++runs; };
        // The close type is already right when ShowPkg returns, while the callback waits for a
        // later frame. That delay is what lets a caller fill the slot after the call.
        EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused);
        Step(2);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(GlobalDialog::mHidePkgCallback);
        EXPECT_EQ(Dialogs()->GetPkgNode(id), nullptr);
    }
    // The battle's seam: the callback runs, the offer counts as refused.
    int seamRuns = 0;
    // The seam takes the callback as an argument, so its caller never touches the global slot.
    DialogSeam::get()->ShowPkg(25, [&seamRuns] { ++seamRuns; });
    Step(2);
    EXPECT_EQ(seamRuns, 1);
    EXPECT_EQ(DialogSeam::get()->LastPkgCloseType(), EPkgClose::Refused);
    EXPECT_FALSE(DialogSeam::get()->HasPkgDialog(25));
    EXPECT_TRUE(DialogSeam::get()->HasPkgDialog(18));
}

// Each round writes a broken dialog file, asks for package 19 and expects the same outcome as for
// an offer that does not exist: callback run, no node kept, refused.
TEST_F(PkgDialogTest, DialogFilesWithoutTheirIdAreRefused)
{
    BootBare();
    // A tree of our own in front of the game's: the gold package's file without a usable "mID".
    const std::string dir = mHarness->WritableDir() + "override/";
    // An ofstream does not create folders, so the path has to exist before the first file is
    // written.
    std::system(("mkdir -p " + dir + "Jsons/Pkg").c_str());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> saved = files->getSearchPaths();
    std::vector<std::string> paths = saved;
    // Search paths are tried in order, so the front position makes this file win over the game's
    // own.
    paths.insert(paths.begin(), dir);
    files->setSearchPaths(paths);
    // The quotes are escaped because the arguments are a JSON text stored inside a JSON string.
    // The cases are no id, an id that is not a number, and a 16 where 19 was asked for.
    const char* const kArgs[] = {R"({})", R"({\"mID\":\"nineteen\"})", R"({\"mID\":16})"};
    for (const char* args : kArgs) {
        SCOPED_TRACE(args);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before ShowPkg reads it.
        std::ofstream(dir + "Jsons/Pkg/Pkg_Gold.json")
            << R"({"name":"Pkg_Gold","componentList":[{"name":"PkgDialogBase","args":")" << args << R"("}]})";
        // Parsed files are cached by path. Without this the later rounds would get an earlier tree
        // instead of the file just written.
        YmNodeReader::mJsonAche.erase("Jsons/Pkg/Pkg_Gold.json");
        int runs = 0;
        GlobalDialog::mHidePkgCallback = [&runs] { ++runs; };
        Dialogs()->ShowPkg(19, true);
        Step(2);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(Dialogs()->GetPkgNode(19), nullptr);
        EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused);
    }
    files->setSearchPaths(saved);
    // Drops the last broken tree too, so that the next reader loads the game's file through the
    // restored paths.
    YmNodeReader::mJsonAche.erase("Jsons/Pkg/Pkg_Gold.json");
}

// Closing an offer normally empties the slot after its callback. A callback that installs a
// successor raises mHideCallbackKeep by one, and the closing then lowers the count instead of
// emptying the slot.
TEST_F(PkgDialogTest, ChainedOffersKeepTheirSuccessor)
{
    BootBare();
    std::vector<int> order;
    GlobalDialog::mHidePkgCallback = [&order, this] {
        order.push_back(1);
        Dialogs()->ShowPkg(19, true);
        // Takes the count from 0 to 1. The closing of 18 brings it back to 0 and leaves the
        // successor, and the closing of 19 then finds 0 and empties the slot.
        ++Dialogs()->mHideCallbackKeep;
        GlobalDialog::mHidePkgCallback = [&order] { order.push_back(2); };
    };
    Dialogs()->ShowPkg(18, true);
    Step(12);
    TapPath(Dialogs()->GetPkgNode(18), "Btn_Close");
    StepClose();
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(Dialogs()->mHideCallbackKeep, 0);
    ASSERT_TRUE(GlobalDialog::mHidePkgCallback) << "the successor stays";
    ASSERT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(19)));
    TapPath(Dialogs()->GetPkgNode(19), "Btn_Close");
    StepClose();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(GlobalDialog::mHidePkgCallback);

    // No callback: the keep count is left alone.
    Dialogs()->mHideCallbackKeep = 2;
    Dialogs()->ShowPkg(19, true);
    Step(12);
    TapPath(Dialogs()->GetPkgNode(19), "Btn_Close");
    StepClose();
    EXPECT_EQ(Dialogs()->mHideCallbackKeep, 2);
}

// The battle chains offers through its seam (a free offer, then the real one): the second offer's close must
// survive the first one's keep rule, or the battle it pauses never resumes.
TEST_F(PkgDialogTest, AnOfferOpenedThroughTheSeamFromAnotherOffersCloseRunsItsOwnClose)
{
    BootBare();
    MenuDialogSeam::Install();
    std::vector<int> order;
    // The inner ShowPkg runs while the first offer is still closing. The test never touches the
    // keep count, so the seam has to protect the second callback itself and leave the count at 0
    // afterwards.
    DialogSeam::get()->ShowPkg(28, [&order] {
        order.push_back(1);
        DialogSeam::get()->ShowPkg(19, [&order] { order.push_back(2); });
    });
    Step(12);
    TapPath(Dialogs()->GetPkgNode(28), "Btn_Close");
    StepClose();
    EXPECT_EQ(order, std::vector<int>{1});
    ASSERT_TRUE(Dialogs()->IsShowing(Dialogs()->GetPkgNode(19)));
    Step(12);
    TapPath(Dialogs()->GetPkgNode(19), "Btn_Close");
    StepClose();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(GlobalDialog::mHidePkgCallback);
    EXPECT_EQ(Dialogs()->mHideCallbackKeep, 0);
}

// Three frames are too few for the closing to finish, so the second show catches it half way. The
// full StepClose after that would complete any hide still pending.
TEST_F(PkgDialogTest, AShowCancelsAPendingHide)
{
    BootBare();
    Node* dialog = Offer(18);
    Dialogs()->ShowPkg(18, false);
    Step(3);
    EXPECT_TRUE(Dialogs()->IsHiding(dialog));
    Dialogs()->ShowPkg(18, true);
    StepClose();
    EXPECT_TRUE(Dialogs()->IsShowing(dialog));
    EXPECT_EQ(mClosed, 0);
    // The closing animation had begun, so the show must also bring the dialog back to full size.
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    Dialogs()->ShowPkg(18, true); // already up: nothing
    TapPath(dialog, "Btn_Close");
    StepClose();
    EXPECT_EQ(mClosed, 1);
}

// Callbacks belong to the scene they were set on. Loading another one empties both slots without
// running them and counts each, so one offer and one shop callback make 2.
TEST_F(PkgDialogTest, ReplacingTheSceneDropsPendingCallbacks)
{
    BootBare();
    Node* dialog = Offer(18);
    Dialogs()->ShowPkg(18, false); // closing when the scene goes
    GlobalDialog::mHideShopCallback = [this] { ++mClosed; };
    YmEngine* e = YmEngine::getInstance();
    e->loadScene(e->createComponentScene(nullptr));
    StepClose();
    EXPECT_EQ(mClosed, 0) << "nothing of the old scene runs";
    EXPECT_EQ(Dialogs()->mDroppedCallbacks, 2);
    EXPECT_FALSE(GlobalDialog::mHidePkgCallback);
    EXPECT_FALSE(GlobalDialog::mHideShopCallback);

    // The kept dialog opens on the new scene and closes normally there.
    ASSERT_EQ(Offer(18), dialog);
    // The node outlived the old scene and now hangs on the new one.
    EXPECT_EQ(dialog->getParent(), Scene());
    TapPath(dialog, "Btn_Close");
    StepClose();
    EXPECT_EQ(mClosed, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// The dialog is opened through the seam with its callback as an argument, and the slot count is
// compared with the one before, so the test does not depend on how many the profile starts with.
TEST_F(PkgDialogTest, UnlockSlotDialogGrantsASlotAndRunsItsCallback)
{
    BootBare(ReturningPlayer(R"("Enquip_Weapon_List":"101_0_0_-1_-1")"));
    int closed = 0;
    const int slots = Profile()->getWeaponSlotCount();
    DialogSeam::get()->ShowUnlockSlotUI([&closed] { ++closed; });
    Step(12);
    Node* dialog = Dialogs()->GetUnlockSlotNode();
    ASSERT_TRUE(Dialogs()->IsShowing(dialog));
    TapPath(dialog, "Btn_Take");
    StepClose();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Profile()->getWeaponSlotCount(), slots + 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

} // namespace kftest
