// The daily dialogs as the player sees them: every picture and text of the
// lucky roll and the login award lies on screen at every height the design
// width allows (4:3 down to 19.5:9), and screenshots of both at 1136x640 and
// 1024x768 for looking at (written to <build>/screenshots/daily/).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "menus/DailyFixture.h"
#include "menus/LoginAwardUI.h"
#include "menus/RollGameUI.h"

namespace kftest {
namespace {

/// Every visible sprite and label below root whose world box leaves the screen (names joined).
std::string OffScreen(engine::Node* root, const engine::Size& screen)
{
    std::string out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        const bool drawn = dynamic_cast<engine::Sprite*>(n) || dynamic_cast<engine::Label*>(n);
        // The dimming layer is meant to run past the edges.
        if (drawn && n->getName() != "Dim") {
            const engine::Size s = n->getContentSize();
            const engine::Vec2 corners[] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
            for (const engine::Vec2& c : corners) {
                const engine::Vec2 w = n->convertToWorldSpace(c);
                if (w.x < -0.5f || w.y < -0.5f || w.x > screen.width + 0.5f || w.y > screen.height + 0.5f) {
                    out += n->getName() + " ";
                    break;
                }
            }
        }
        for (engine::Node* child : n->getChildren())
            walk(child);
    };
    walk(root);
    return out;
}

struct Frame {
    const char* name;
    engine::Size pixels;
};

} // namespace

TEST_F(DailyTest, BothDialogsFitEveryScreenFromFourThreeToNineteenAndAHalfNine)
{
    const Frame frames[] = {{"4x3", {1024, 768}}, {"16x9", {1136, 640}}, {"19.5x9", {2340, 1080}}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        Boot(ReturningPlayer("\"ContinueLoginDays\":7,\"HasLoginAward\":true"), f.pixels);
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        EXPECT_FLOAT_EQ(screen.width, 1024.f);

        Dialogs()->ShowLoginAwardUI(true);
        Step(2);
        engine::Node* login = Dialogs()->GetLoginAwardNode();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(OffScreen(login, screen), "");
        Dialogs()->ShowLoginAwardUI(false);

        Dialogs()->ShowRollGame(true);
        Step(20); // popped in
        engine::Node* roll = Dialogs()->GetRollGameNode();
        ASSERT_NE(roll, nullptr);
        EXPECT_EQ(OffScreen(roll, screen), "");
    }
}

TEST_F(DailyTest, ScreenshotsOfTheLoginAwardAndTheWheel)
{
    std::filesystem::create_directories(ShotPath(""));
    const Frame frames[] = {{"1136x640", {1136, 640}}, {"1024x768", {1024, 768}}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        const std::string size = f.name;
        for (int day : {1, 7}) {
            Boot(ReturningPlayer("\"ContinueLoginDays\":" + std::to_string(day) + ",\"HasLoginAward\":true"),
                 f.pixels);
            Dialogs()->ShowLoginAwardUI(true);
            Step(2);
            EXPECT_TRUE(
                mHarness->Screenshot(ShotPath("login_day" + std::to_string(day) + "_" + size + ".png")));
        }

        Boot(ReturningPlayer(), f.pixels);
        Dialogs()->ShowRollGame(true);
        Step(20);
        auto* roll = dynamic_cast<RollGameUI*>(Dialogs()->GetRollGameNode()->getComponent("RollGameUI"));
        ASSERT_NE(roll, nullptr);
        ASSERT_TRUE(roll->Roll());
        Step(40); // about a second into a turn of two to two and a half
        EXPECT_TRUE(roll->mRolling);
        EXPECT_TRUE(mHarness->Screenshot(ShotPath("roll_spinning_" + size + ".png")));
        for (int i = 0; i < 90 && roll->mRolling; ++i)
            Step();
        EXPECT_FALSE(roll->mRolling);
        Step(6); // the splash is on its way
        EXPECT_TRUE(mHarness->Screenshot(ShotPath("roll_prize_" + size + ".png")));
    }
}

} // namespace kftest
