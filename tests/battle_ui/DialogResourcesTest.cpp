// The resource checker on dialog files that the dialogs' code could not use.
#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"
#include "support/RunCommand.h"

// Runs the resource checker over a fixture directory of deliberately broken dialog files and
// searches its printed output for one exact complaint per fault. The closing checks go the other
// way and make sure that two sound parts are not complained about.
TEST(DialogResources, TheCheckerNamesEveryDialogNodeButtonAndReelItCannotUse)
{
    const kftest::CommandResult run =
        kftest::RunResourceChecker(kftest::Harness::FixtureDir("battle_ui/broken_dialogs"));
    // A non-fatal check, so the messages below are still compared when the status is wrong.
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.output;
    const char* expected[] = {
        "res/Jsons/GameMainManager.json:0: the GameMainManager node carries no GameDialogManager",
        "res/Jsons/GamePauseUI.json:0: dialog file is missing",
        "res/Jsons/GameWinUI.json:0: button Btn_Store sends to 'Elsewhere', not to the dialog GameWinUI",
        "res/Jsons/GameWinUI.json:0: button Btn_Continue has no collider",
        "res/Jsons/GameWinUI.json:0: node Label_Info_3/Label_Num is missing",
        "res/Jsons/GameWinUI.json:0: Label_Info_2 is not a child of the dialog's root",
        "res/Jsons/GameLaBaUI.json:0: node Group_3 is missing",
        "res/Jsons/GameLaBaUI.json:0: Group_1 rolls mTypeID 1, the roll gives it a pet (4)",
        "res/Jsons/GameLaBaUI.json:0: Group_2 icons stand at [120, 0, -120], not at 100, 0, -100",
    };
    // Each message is searched for on its own, so neither the order of the complaints nor
    // additional ones matter.
    for (const char* line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // What is right in the broken files is not reported.
    EXPECT_EQ(out.find("Label_Info_1 is not a child"), std::string::npos);
    EXPECT_EQ(out.find("no button sends OnStartGame"), std::string::npos);
}
