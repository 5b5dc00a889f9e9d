// The daily dialogs as the player sees them: every picture and text of the
// lucky roll and the login award lies on screen at every height the design
// width allows (4:3 down to 19.5:9), and screenshots of both at 1136x640 and
// 1024x768 for looking at (written to <build>/screenshots/daily/).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "menus/BtnLightFX.h"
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

namespace kftest {

TEST_F(DailyTest, ButtonLightsAndThePulseSurviveASceneChange)
{
    Boot(ReturningPlayer());
    auto lights = [](engine::Node* holder, const char* armature) {
        int n = 0;
        for (engine::Node* child : holder ? holder->getChildren() : std::vector<engine::Node*>())
            n += child->getName() == armature && child->getLocalZOrder() == 10;
        return n;
    };
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Dialogs()->ShowRollGame(true);
        Step(15);
        engine::Node* roll = Dialogs()->GetRollGameNode();
        ASSERT_NE(roll, nullptr);
        EXPECT_EQ(lights(Find("Btn_RollFX", roll), "RollBtnFX"), 1);
        EXPECT_EQ(lights(Find("Btn_GetAllFX", roll), "GetAllBtnFX"), 1);
        // The "get all" text keeps pulsing between 0.7 and 0.8, also over a scene it did not start in.
        engine::Node* getAll = Find("Label_GetAll", roll);
        float low = 1.f, high = 0.f;
        for (int i = 0; i < 60; ++i) {
            Step();
            low = std::min(low, getAll->getScale());
            high = std::max(high, getAll->getScale());
        }
        EXPECT_NEAR(low, 0.7f, 0.02f);
        EXPECT_NEAR(high, 0.8f, 0.02f);
        SceneManager::getInstance()->LoadScene(ESceneName::Map);
        Step(3);
    }

    // The light of other buttons: one armature on its own node, however often it starts.
    engine::Node* button = engine::Node::create();
    auto* fx = BtnLightFX::create();
    button->addComponent(fx);
    YmEngine::getInstance()->getCurrentScene()->addChild(button);
    Step(2);
    EXPECT_EQ(lights(button, "RollBtnFX"), 1);
    fx->mStarted = false; // as after a second attach
    Step(2);
    EXPECT_EQ(lights(button, "RollBtnFX"), 1);
}

} // namespace kftest
