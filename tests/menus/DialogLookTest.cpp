// Screenshots of the shared dialogs and the title on the two screen shapes the
// game is checked on, for looking at by eye (disabled in the suite).
#include <string>

#include "menus/DialogsFixture.h"

namespace kftest {

// Boots the game once per frame size, then walks through the title, the shop and the package
// dialogs, stepping some frames before each shot so that the picture shows a drawn state. All
// shots of a run share that one boot, so a dialog left open would still be there in later
// pictures.
class DialogLookTest : public DialogsTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    std::string Shot(const std::string& name) const
    {
        // The frame size in the name keeps the runs from overwriting each other, as in
        // title_1280x591.png.
        const engine::Size f = GetParam();
        return std::string(KESTRAFIN_BINARY_DIR) + "/screens/" + name + "_" +
               std::to_string(static_cast<int>(f.width)) + "x" + std::to_string(static_cast<int>(f.height)) +
               ".png";
    }
};

// GoogleTest skips the DISABLED_ prefix unless run with --gtest_also_run_disabled_tests.
TEST_P(DialogLookTest, DISABLED_Screens)
{
    std::system((std::string("mkdir -p ") + KESTRAFIN_BINARY_DIR + "/screens").c_str());
    Boot(ReturningPlayer(), GetParam());
    Step(10);
    ASSERT_TRUE(mHarness->Screenshot(Shot("title")));
    Dialogs()->ShowShop(1);
    Step(10);
    ASSERT_TRUE(mHarness->Screenshot(Shot("shop_gold")));
    Dialogs()->ShowShop(2);
    Step(20);
    ASSERT_TRUE(mHarness->Screenshot(Shot("shop_gem")));
    Dialogs()->HideShop();
    for (int id = 11; id <= 30; ++id) {
        if (!Dialogs()->HasPkgDialog(id)) continue;
        Dialogs()->ShowPkg(id, true);
        Step(15);
        ASSERT_TRUE(mHarness->Screenshot(Shot("pkg_" + std::to_string(id))));
        Dialogs()->ShowPkg(id, false);
        // Lets the pop-out end before the next package opens.
        StepClose();
    }
    Dialogs()->ShowTitleGemPkg(true);
    Step(3);
    ASSERT_TRUE(mHarness->Screenshot(Shot("pkg_gem_2")));
    Dialogs()->ShowTitleGemPkg(false);
    Dialogs()->ShowLoginPkg(true);
    Step(3);
    ASSERT_TRUE(mHarness->Screenshot(Shot("pkg_login")));
    Dialogs()->ShowLoginPkg(false);
    Dialogs()->ShowUnlockSlotUI(true);
    Step(15);
    ASSERT_TRUE(mHarness->Screenshot(Shot("unlock_slot")));
}

// Boot turns 1280x591 into a 1024 by 472.8 window, the flattest here.
INSTANTIATE_TEST_SUITE_P(Shapes, DialogLookTest,
                         ::testing::Values(engine::Size(1136, 640), engine::Size(1024, 768),
                                           engine::Size(1280, 591)));

} // namespace kftest
