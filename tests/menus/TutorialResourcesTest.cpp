// The resource checker on tutorial and level editor files that their code could not use.
#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"
#include "support/RunCommand.h"

// Runs the resource checker once on a fixture folder of deliberately broken scene files, then
// compares its exit status and text output with the findings those files must cause and with some
// they must not.
TEST(TutorialResources, TheCheckerNamesEveryPieceAStepOrTheEditorCannotUse)
{
    const kftest::CommandResult run =
        kftest::RunResourceChecker(kftest::Harness::FixtureDir("menus/broken_tutorial"));
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.output;
    // Adjacent literals without a comma join into one entry, so the wrapped messages still match
    // as single lines; a comma lost between two entries would merge them unnoticed.
    const char* expected[] = {
        "res/Jsons/TutorialUI.json:0: node Group_Talk/Sprite_Tail is missing",
        "res/Jsons/TutorialUI.json:0: node Finger has a collider: it would take taps from the steps",
        "res/Jsons/TutorialUI/Tutorial_1.json:0: no node Point for the finger",
        "res/Jsons/TutorialUI/Tutorial_2.json:0: file is missing",
        "res/Jsons/TutorialUI/Tutorial_3.json:0: button Btn_Next names a target; the overlay aims it at "
        "itself",
        "res/Jsons/TutorialUI/Tutorial_3.json:0: button Btn_Next lies under the overlay's collider (zOrder "
        "100 <= 900)",
        "res/Jsons/TutorialUI/Tutorial_7.json:0: no UILabel Label_Text with the words of step 7",
        "res/Jsons/TutorialUI/Tutorial_7.json:0: no button sends OnNext: the step would end the moment it "
        "starts",
        "res/Jsons/LevelEditor.json:0: node Node_Game is missing",
    };
    // A substring search ignores order and extra findings, and EXPECT lets one run list every
    // missing message.
    for (const char* line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // What is right in the broken files is not reported.
    EXPECT_EQ(out.find("Tutorial_5.json:0:"), std::string::npos);
    // With no file name in the pattern, this finding fails the test whichever file it is reported
    // for.
    EXPECT_EQ(out.find("carries no TutorialUI"), std::string::npos);
    EXPECT_EQ(out.find("Label_Message"), std::string::npos);
}
