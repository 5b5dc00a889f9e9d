// The back key over every screen and dialog of the real game: each row brings
// a screen or dialog up as the game does, presses the key once and checks what
// the player sees afterwards (the button the key stands for did its work, or
// nothing changed where the key must do nothing).
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "battle_ui/GameDialogManager.h"
#include "engine/input/Event.h"
#include "engine/platform/View.h"
#include "framework/YmBackKey.h"
#include "menus/PkgDialogBase.h"
#include "menus/RollGameUI.h"
#include "menus/TutorialFixture.h"

namespace kftest {
namespace {

using engine::Node;
using Result = YmBackKey::EResult;

} // namespace

// Fixture for tests that press the back key. Back() sends the key without stepping a frame, so
// each test decides how far the game runs before and after. Dialogs held by the Dialogs() manager
// are queried with Showing() or PkgShowing(), while the battle's own dialogs are pointers on its
// GameDialogManager and are judged with Up().
class BackKey : public TutorialTest {
protected:
    /// The key as a phone sends it: down, then up (the rule acts on the release).
    void Back()
    {
        // No frame passes between down and up, so two Back() calls in a row reach the game in the
        // same frame, which the double-press row relies on.
        mHarness->GetView()->handleKey(engine::KeyCode::KEY_BACK, true);
        mHarness->GetView()->handleKey(engine::KeyCode::KEY_BACK, false);
    }

    ESceneName Current() const { return SceneManager::getInstance()->mCurrentScene; }
    bool Showing(Node* node) const { return Dialogs()->IsShowing(node); }
    bool PkgShowing(int id) const { return Showing(Dialogs()->GetPkgNode(id)); }
    GameDialogManager* BattleDialogsOf(GameMainManager* battle) const
    {
        // Yields null when no battle exists or its manager is of another type. The rows
        // dereference Battle() directly, so they must call OpenBattle first.
        return battle ? dynamic_cast<GameDialogManager*>(battle->mDialogManager) : nullptr;
    }
    GameDialogManager* Battle() const { return BattleDialogsOf(GameMainManager::getInstance()); }
    // Null counts as not up, and so does a dialog that is detached from its parent or not running.
    // A pointer the manager still holds is therefore not enough to pass.
    static bool Up(Node* dialog) { return dialog && dialog->getParent() && dialog->isRunning(); }

    /// A player who owns the pause's offer (package 18: weapons 104 and 105) and has seen the victory's
    /// tutorial step, so a pause shows the pause dialog alone and a victory brings the lucky roll.
    static std::string Veteran(const std::string& more = "")
    {
        // The argument must be bare JSON members without a leading comma, since the comma is added
        // here. Veteran(R"("mUnlockLevel":5)") gives the three fixed members followed by
        // ,"mUnlockLevel":5, and an empty argument adds nothing, so no trailing comma is left.
        return Player(std::string(R"("Weapon_104_Lv":1,"Weapon_105_Lv":1,"Tutorial_8":1)") +
                      (more.empty() ? "" : "," + more));
    }
    // Holds nothing but the save version. Booting with it brings up package 27, the first-play
    // gift, at once, as the popping-in row shows by finding it without a step.
    static std::string NewProfile() { return "{\"mSaveVersion\":1}"; }
};

TEST_F(BackKey, EveryScreenAndDialog)
{
    // One case: bringUp reaches the state, the loop presses the key, result is what the key rule
    // must report, and check looks at the game after the frames that follow. Both functions
    // capture the fixture by reference and run only inside this test.
    struct Row {
        const char* what;
        std::function<void()> bringUp;
        Result result;
        std::function<void()> check;
    };
    // All rows run in order on one fixture, so each bringUp has to start from its own Boot or Open
    // call and may not lean on the row before. The first row, for instance, ends with the window
    // closed.
    const std::vector<Row> rows = {
        // --- title ---
        {"title: the game leaves (the window closes)", [&] { Boot(ReturningPlayer()); }, Result::LeftApp,
         [&] { EXPECT_FALSE(mHarness->GetView()->isOpen()); }},
        {"title, first-play gift: refused, and the next offer of the chain follows",
         [&] {
             Boot(NewProfile());
             // Lets the pop-in finish. Without these 15 frames the same gift ignores the key, as
             // the popping-in row below expects.
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(PkgShowing(27));
             // Tells a refusal from any other way of closing, which the vanished dialog alone
             // could not.
             EXPECT_EQ(PkgDialogBase::mCloseType, EPkgClose::Refused);
             EXPECT_TRUE(PkgShowing(18));
             EXPECT_TRUE(mHarness->GetView()->isOpen());
         }},
        {"title, first-play gift, the key twice at once: one refusal, the next offer stays",
         [&] {
             Boot(NewProfile());
             Step(15);
             // This is the first press and the loop's is the second, so the expected result
             // belongs to the second. If that one refused an offer too, package 18 would be gone
             // in the check.
             Back();
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(PkgShowing(27));
             EXPECT_TRUE(PkgShowing(18));
         }},
        {"title, first-play gift popping in: nothing", [&] { Boot(NewProfile()); }, Result::Ignored,
         [&] {
             EXPECT_TRUE(PkgShowing(27));
             EXPECT_FALSE(PkgShowing(18));
         }},
        {"title, login award: closed by its close button, which takes today's award",
         [&] {
             Boot(ReturningPlayer(R"("HasLoginAward":true)"));
             ASSERT_TRUE(Showing(Dialogs()->GetLoginAwardNode()));
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetLoginAwardNode()));
             // The dialog would also be gone if it were merely hidden; the cleared flag in the
             // profile shows that the award was really taken.
             EXPECT_FALSE(Profile()->getHasLoginAward());
         }},
        {"title, gem package: refused, and its callback starts the game",
         [&] {
             Boot(R"({"mSaveVersion":1,"HasFreePkg_27":false,"HasLoginAward":false,"LastLogin":"2024-5-10",)"
                  R"("ContinueLoginDays":3,"Tutorial_888":1,"hasBuyPkg_Login":1,"mUnlockLevel":2})");
             // Proves that this profile leads to the gem package. If the chain of title offers
             // changes, the row stops here instead of pressing the key on some other dialog.
             ASSERT_TRUE(Showing(Dialogs()->GetTitleGemPkgNode()));
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetTitleGemPkgNode()));
             // The step to the map comes from the package's callback, so this fails if the dialog
             // closes without running it.
             EXPECT_EQ(Current(), ESceneName::Map);
         }},
        // --- map ---
        {"map: back to the title", [&] { OpenMap(); }, Result::Pressed,
         [&] { EXPECT_EQ(Current(), ESceneName::Title); }},
        {"map, login package: refused, the map stays",
         [&] {
             OpenMap(ReturningPlayer(R"("Tutorial_888":1,"Tutorial_9":1,"mUnlockLevel":2)"));
             ASSERT_TRUE(Showing(Dialogs()->GetLoginPkgNode()));
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetLoginPkgNode()));
             EXPECT_EQ(Current(), ESceneName::Map);
         }},
        {"map, tutorial step pointing at level 1: nothing",
         [&] {
             OpenMap(Player(R"("mUnlockLevel":1)"));
             ASSERT_TRUE(Picture());
         },
         Result::Ignored,
         [&] {
             EXPECT_TRUE(Picture());
             EXPECT_EQ(Current(), ESceneName::Map);
         }},
        {"map, lucky roll: closed",
         [&] {
             OpenMap();
             Dialogs()->ShowRollGame(true);
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetRollGameNode()));
             EXPECT_EQ(Current(), ESceneName::Map);
         }},
        {"map, lucky roll while the wheel turns: nothing",
         [&] {
             OpenMap();
             Dialogs()->ShowRollGame(true);
             Step(15);
             TapPath(Dialogs()->GetRollGameNode(), "Btn_Roll");
             auto* roll = dynamic_cast<RollGameUI*>(Dialogs()->GetRollGameNode()->getComponent("RollGameUI"));
             // Guards the premise: on a wheel at rest the key closes the dialog, as in the row
             // above, and the row would then test the wrong state.
             ASSERT_TRUE(roll && roll->mRolling);
         },
         Result::Ignored, [&] { EXPECT_TRUE(Showing(Dialogs()->GetRollGameNode())); }},
        {"map, an offer shrinking away: nothing (the map stays)",
         [&] {
             OpenMap();
             Dialogs()->ShowPkg(19, true);
             Step(15);
             Dialogs()->ShowPkg(19, false);
             // Two frames leave the dialog in the middle of shrinking. A key that fell through to
             // the map now would lead to the title, which is what the check rules out.
             Step(2);
         },
         Result::Ignored, [&] { EXPECT_EQ(Current(), ESceneName::Map); }},
        {"map, the scene change under way: nothing",
         [&] {
             OpenMap();
             // No step follows, so the key arrives before the change is complete. That is reported
             // as Busy, apart from Ignored, and the check expects the change to reach the store
             // all the same.
             SceneManager::getInstance()->PushScene(ESceneName::Store);
         },
         Result::Busy,
         [&] {
             EXPECT_EQ(Current(), ESceneName::Store);
             EXPECT_NE(Store(), nullptr);
         }},
        // --- store and shop ---
        {"store: home to the map", [&] { OpenStore(); }, Result::Pressed,
         [&] { EXPECT_EQ(Current(), ESceneName::Map); }},
        {"store, shop: closed, the store stays",
         [&] {
             OpenStore();
             Dialogs()->ShowShop(1);
             Step(3);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetShopNode()));
             EXPECT_EQ(Current(), ESceneName::Store);
         }},
        {"store, the unlock-slot dialog: refused",
         [&] {
             OpenStore();
             Dialogs()->ShowUnlockSlotUI(true);
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetUnlockSlotNode()));
             EXPECT_EQ(Current(), ESceneName::Store);
         }},
        {"store, its tutorial's first step: nothing",
         [&] {
             OpenStore(Newcomer());
             ASSERT_TRUE(Picture());
         },
         Result::Ignored,
         [&] {
             EXPECT_TRUE(Picture());
             EXPECT_EQ(Current(), ESceneName::Store);
         }},
        // --- battle ---
        {"battle: the pause dialog opens, with the pause's offer to a player without it",
         [&] {
             // Player() lacks the weapons that Veteran() owns, so pausing also brings up package
             // 18.
             OpenBattle(2, Player());
             Step(20);
         },
         Result::Pressed,
         [&] {
             EXPECT_TRUE(Up(Battle()->mPauseUI));
             EXPECT_TRUE(BattlePaused());
             EXPECT_TRUE(PkgShowing(18));
         }},
        {"battle, pause with its offer: the offer closes first",
         [&] {
             OpenBattle(2, Player());
             // Opens the pause by call, not by key, so that the loop's press is the first one and
             // meets the offer lying over the pause dialog.
             GameMainManager::getInstance()->ShowGamePause(true);
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(PkgShowing(18));
             EXPECT_TRUE(Up(Battle()->mPauseUI));
         }},
        {"battle, pause: resumes, as RESUME",
         [&] {
             OpenBattle(2, Veteran());
             GameMainManager::getInstance()->ShowGamePause(true);
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Up(Battle()->mPauseUI));
             EXPECT_FALSE(BattlePaused());
         }},
        {"battle, pause popping in: nothing",
         [&] {
             OpenBattle(2, Veteran());
             GameMainManager::getInstance()->ShowGamePause(true);
             Step(2);
         },
         Result::Ignored, [&] { EXPECT_TRUE(Up(Battle()->mPauseUI)); }},
        {"battle, revive: given up, the defeat dialog follows",
         [&] {
             OpenBattle(2, Veteran());
             // The battle is halted first and the revive dialog then shown by hand, so the row
             // needs no real defeat.
             GameMainManager::getInstance()->PauseGame(true);
             Battle()->ShowRevive(true);
             Step(15);
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Up(Battle()->mReviveUI));
             EXPECT_TRUE(Up(Battle()->mLoseUI));
         }},
        {"battle, defeat: on to the map",
         [&] {
             OpenBattle(2, Veteran());
             Battle()->ShowGameLose(true);
             Step(15);
         },
         Result::Pressed, [&] { EXPECT_EQ(Current(), ESceneName::Map); }},
        {"battle, victory while it counts: nothing (its buttons are not out yet)",
         [&] {
             OpenBattle(2, Veteran());
             Battle()->ShowGameWin(true);
             // Still within the count. The next row waits 3 seconds instead, by which time the
             // lucky roll has appeared over the victory.
             Step(30);
         },
         Result::Ignored,
         [&] {
             EXPECT_TRUE(Up(Battle()->mWinUI));
             EXPECT_EQ(Current(), ESceneName::Battle);
         }},
        {"battle, victory with the lucky roll over it: the roll closes first",
         [&] {
             OpenBattle(2, Veteran());
             Battle()->ShowGameWin(true);
             StepSeconds(3.f);
             ASSERT_TRUE(Showing(Dialogs()->GetRollGameNode()));
         },
         Result::Pressed,
         [&] {
             EXPECT_FALSE(Showing(Dialogs()->GetRollGameNode()));
             EXPECT_TRUE(Up(Battle()->mWinUI));
         }},
        {"battle, victory: on to the map",
         [&] {
             OpenBattle(2, Veteran());
             Battle()->ShowGameWin(true);
             StepSeconds(3.f);
             // Takes the lucky roll away by call, so that the key meets the victory dialog itself
             // and not the roll, as it does in the row above.
             Dialogs()->ShowRollGame(false);
             Step(15);
         },
         Result::Pressed, [&] { EXPECT_EQ(Current(), ESceneName::Map); }},
        {"battle, the card of an unlocked weapon: closed, the victory follows",
         [&] {
             OpenBattle(2, Veteran());
             Battle()->ShowUnlockUI(true, 102);
             Step(15);
         },
         Result::Pressed,
         [&] {
             // Compared with null instead of asked through Up(), because closing the card must
             // also clear the manager's pointer.
             EXPECT_EQ(Battle()->mUnlockUI, nullptr);
             EXPECT_TRUE(Up(Battle()->mWinUI));
         }},
        {"battle, the bonus roll before level 5: nothing (it has no close)",
         [&] {
             OpenBattle(5, Veteran(R"("mUnlockLevel":5)"));
             ASSERT_TRUE(Up(Battle()->mLaBaUI));
         },
         Result::Ignored, [&] { EXPECT_TRUE(Up(Battle()->mLaBaUI)); }},
        {"battle, a tutorial step on show: nothing",
         [&] {
             OpenBattle(2, Veteran());
             Dialogs()->ShowTutorial(3);
             ASSERT_TRUE(Picture());
         },
         Result::Ignored,
         [&] {
             EXPECT_TRUE(Picture());
             // An ignored key must not reach the battle beneath either, where it would open the
             // pause dialog.
             EXPECT_FALSE(Up(Battle()->mPauseUI));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.bringUp();
        // A failed ASSERT inside bringUp leaves only that lambda, so the loop has to ask for it.
        // The remaining rows are then skipped, whereas a failed EXPECT in a check lets them run
        // on.
        if (HasFatalFailure()) return;
        Back();
        // Read before any frame is stepped, so it is the outcome of the key release itself.
        EXPECT_EQ(YmBackKey::mLastResult, row.result);
        // Gives closing animations, follow-up dialogs and scene changes time to finish before the
        // check looks.
        Step(20);
        row.check();
    }
}

} // namespace kftest

namespace kftest {

/// The battle after the back key looks as after a tap on the pause button, and after a second back key
/// as after a tap on RESUME: the same seed, the same frames, the pictures equal to the byte.
TEST_F(BackKey, PausesAndResumesTheBattleAsItsButtonsDo)
{
    const std::string dir = std::string(KESTRAFIN_BINARY_DIR) + "/backkey/";
    std::filesystem::create_directories(dir);
    // Plays one battle through pause and resume, by key or by tap, and hands back the paths of its
    // two pictures. Both branches must use up the same number of frames, or the battles drift
    // apart and the bytes differ.
    auto play = [&](bool byKey, const std::string& name, std::string& paused, std::string& resumed) {
        OpenBattle(2, Veteran());
        StepSeconds(9.f); // enemies on screen, shots in the air
        if (byKey) {
            Back();
            Step(3); // the frames of a tap: down, up (the click), and the one after
        } else {
            TapPath(Scene(), "Btn_Pause");
        }
        // The same wait for both ways, so the pictures are taken at the same frame with the
        // dialog's animation at the same point.
        Step(20);
        ASSERT_TRUE(Up(Battle()->mPauseUI));
        paused = dir + name + "_paused.png";
        ASSERT_TRUE(mHarness->Screenshot(paused));
        if (byKey) {
            Back();
            Step(3);
        } else {
            TapPath(Battle()->mPauseUI, "Btn_Continue");
        }
        Step(20);
        ASSERT_FALSE(Up(Battle()->mPauseUI));
        resumed = dir + name + "_resumed.png";
        ASSERT_TRUE(mHarness->Screenshot(resumed));
    };
    // Reads the file whole and in binary mode, so no byte is translated. A file that can't be
    // opened yields an empty string.
    auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string tapPaused, tapResumed, keyPaused, keyResumed;
    // The first battle of a process lays its background out otherwise than later ones on the same seed;
    // the two compared are later ones.
    play(false, "warm", tapPaused, tapResumed);
    if (HasFatalFailure()) return;
    // Overwrites the paths set by the warm-up run, so only the pictures of this run and the key
    // run are compared.
    play(false, "tap", tapPaused, tapResumed);
    if (HasFatalFailure()) return;
    play(true, "key", keyPaused, keyResumed);
    if (HasFatalFailure()) return;
    // Two empty strings would compare equal, so the tap's picture is first shown to have content.
    EXPECT_FALSE(bytes(tapPaused).empty());
    EXPECT_TRUE(bytes(tapPaused) != bytes(tapResumed)); // the pictures show the dialog and its absence
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both pictures' bytes on failure;
    // the message names the two files to open instead.
    EXPECT_TRUE(bytes(keyPaused) == bytes(tapPaused)) << keyPaused << " differs from " << tapPaused;
    EXPECT_TRUE(bytes(keyResumed) == bytes(tapResumed)) << keyResumed << " differs from " << tapResumed;
}

} // namespace kftest
