// Music and sound on or off: the toggles on the title and in the pause dialog,
// tapped by a finger, the M key, and the choice kept in the settings file for
// the next launch.
#include <fstream>
#include <sstream>

#include "battle_ui/GameDialogManager.h"
#include "engine/input/Event.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/View.h"
#include "framework/YmSoundSettings.h"
#include "framework/YmSoundToggle.h"
#include "framework/YmUtils.h"
#include "menus/TutorialFixture.h"

namespace kftest {

class SoundSettings : public TutorialTest {
protected:
    void TearDown() override
    {
        YmSoundSettings::SetMusicOn(true);
        YmSoundSettings::SetSoundOn(true);
        engine::UserDefault::destroyInstance();
        TutorialTest::TearDown();
    }
    /// The settings store is read from the new run's own folder.
    void Launch(const std::function<void()>& boot)
    {
        engine::UserDefault::destroyInstance();
        boot();
    }
    void Key(engine::KeyCode key)
    {
        mHarness->GetView()->handleKey(key, true);
        mHarness->GetView()->handleKey(key, false);
        Step();
    }
    static YmSoundToggle* Toggle(engine::Node* button)
    {
        return button ? dynamic_cast<YmSoundToggle*>(button->getComponent("YmSoundToggle")) : nullptr;
    }
    /// The frame the button's sprite shows is the one its toggle names for the setting.
    void ExpectLooks(engine::Node* button, const std::string& frame)
    {
        ASSERT_NE(Toggle(button), nullptr);
        EXPECT_EQ(Toggle(button)->FrameName(), frame);
        EXPECT_TRUE(Shows(button, frame)) << button->getName() << " does not show " << frame;
    }
    std::string SettingsFile() const
    {
        engine::UserDefault::waitForWrites(); // the game writes its settings in the background
        std::ifstream in(engine::UserDefault::getFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(SoundSettings, TogglesOnTheTitleAndInThePauseDialogTurnEachOff)
{
    struct Screen {
        const char* what;
        std::function<engine::Node*()> open; ///< the node holding the two toggles
    };
    const Screen screens[] = {
        {"title",
         [&] {
             Launch([&] { Boot(ReturningPlayer()); });
             return Scene()->findNode("//Anchor_TopLeft");
         }},
        {"pause dialog",
         [&]() -> engine::Node* {
             Launch([&] { OpenBattle(2, Player(R"("Weapon_104_Lv":1,"Weapon_105_Lv":1)")); });
             GameMainManager::getInstance()->ShowGamePause(true);
             Step(15);
             auto* dialogs = dynamic_cast<GameDialogManager*>(GameMainManager::getInstance()->mDialogManager);
             return dialogs ? dialogs->mPauseUI : nullptr;
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        engine::Node* root = screen.open();
        ASSERT_NE(root, nullptr);
        engine::Node* music = root->getChildByPath("//Btn_Music");
        engine::Node* sound = root->getChildByPath("//Btn_Sound");
        ExpectLooks(music, "Sound_Music_On");
        ExpectLooks(sound, "Sound_Fx_On");

        TapNode(music);
        EXPECT_FALSE(YmSoundSettings::IsMusicOn());
        EXPECT_TRUE(YmSoundSettings::IsSoundOn());
        ExpectLooks(music, "Sound_Music_Off");
        ExpectLooks(sound, "Sound_Fx_On");
        TapNode(sound);
        EXPECT_FALSE(YmSoundSettings::IsSoundOn());
        ExpectLooks(sound, "Sound_Fx_Off");

        // Kept at once in the settings file, and read back by the next launch.
        EXPECT_NE(SettingsFile().find("MusicOn\tfalse"), std::string::npos) << SettingsFile();
        EXPECT_NE(SettingsFile().find("SoundOn\tfalse"), std::string::npos) << SettingsFile();
        engine::UserDefault::destroyInstance();
        EXPECT_FALSE(YmSoundSettings::IsMusicOn());
        EXPECT_FALSE(YmSoundSettings::IsSoundOn());

        TapNode(music);
        TapNode(sound);
        EXPECT_TRUE(YmSoundSettings::IsMusicOn());
        EXPECT_TRUE(YmSoundSettings::IsSoundOn());
        ExpectLooks(music, "Sound_Music_On");
        ExpectLooks(sound, "Sound_Fx_On");
    }
    // The toggles did not start the game or leave the pause.
    EXPECT_EQ(SceneManager::getInstance()->mCurrentScene, ESceneName::Battle);
    EXPECT_TRUE(BattlePaused());
}

TEST_F(SoundSettings, TheMKeyTurnsBothOffThenBothOnAndTheTogglesFollow)
{
    Launch([&] { Boot(ReturningPlayer()); });
    engine::Node* music = Scene()->findNode("//Btn_Music");
    engine::Node* sound = Scene()->findNode("//Btn_Sound");
    ASSERT_TRUE(YmSoundSettings::IsMusicOn());
    EXPECT_EQ(YmUtils::mMusic, "Audio/Music/Music_beijing.ogg"); // the title's music is asked for
    Key(engine::KeyCode::KEY_M);
    EXPECT_FALSE(YmSoundSettings::IsMusicOn());
    EXPECT_FALSE(YmSoundSettings::IsSoundOn());
    ExpectLooks(music, "Sound_Music_Off");
    ExpectLooks(sound, "Sound_Fx_Off");
    EXPECT_EQ(YmUtils::mMusic, "Audio/Music/Music_beijing.ogg"); // kept, to start again when turned on
    Key(engine::KeyCode::KEY_M);
    EXPECT_TRUE(YmSoundSettings::IsMusicOn());
    EXPECT_TRUE(YmSoundSettings::IsSoundOn());
    ExpectLooks(music, "Sound_Music_On");
    // One of the two off: the key turns both off.
    TapNode(sound);
    Key(engine::KeyCode::KEY_M);
    EXPECT_FALSE(YmSoundSettings::IsMusicOn());
    EXPECT_FALSE(YmSoundSettings::IsSoundOn());
    // Other keys leave the settings alone.
    Key(engine::KeyCode::KEY_SPACE);
    EXPECT_FALSE(YmSoundSettings::IsMusicOn());
}

} // namespace kftest
