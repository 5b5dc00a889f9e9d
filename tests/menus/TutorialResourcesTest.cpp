// The resource checker on tutorial and level editor files that their code could not use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/Harness.h"

namespace {

std::string RunChecker(const std::string& root, int& status)
{
    const std::string command = std::string("python3 ") + KESTRAFIN_SOURCE_DIR +
                                "/tools/check_resources.py " + root + " --host " + KESTRAFIN_HOST + " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

} // namespace

TEST(TutorialResources, TheCheckerNamesEveryPieceAStepOrTheEditorCannotUse)
{
    int status = 0;
    const std::string out = RunChecker(kftest::Harness::FixtureDir("menus/broken_tutorial"), status);
    EXPECT_EQ(status, 1);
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
    for (const char* line : expected)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // What is right in the broken files is not reported.
    EXPECT_EQ(out.find("Tutorial_5.json:0:"), std::string::npos);
    EXPECT_EQ(out.find("carries no TutorialUI"), std::string::npos);
    EXPECT_EQ(out.find("Label_Message"), std::string::npos);
}
