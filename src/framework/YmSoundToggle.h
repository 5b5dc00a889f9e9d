#pragma once
// A small round button that turns the music or the sound effects on and off
// (argument "kind": "music" or "sound"). Its sprite shows the frame
// "Sound_Music_On"/"_Off" or "Sound_Fx_On"/"_Off" for the setting as it is
// now, also when the M key changed it.
#include <string>

#include "framework/YmInputChecker.h"

class YmSoundToggle : public YmInputChecker {
public:
    YM_CREATE_FUNC(YmSoundToggle)

    /// Reads "kind" and shows the setting.
    void Start() override;
    /// The press and click of a finger; then the look follows the setting.
    void Update(float dt) override;
    /// Turns the setting over (a click sounds once the sound is, or stays, on).
    void OnClick() override;

    bool IsMusic() const { return mMusic; }
    /// The setting this toggle stands for.
    bool IsOn() const;
    /// The frame for the setting as it is now.
    std::string FrameName() const;

protected:
    YmSoundToggle() = default;

private:
    void ShowSetting();

    bool mMusic = true;
    int mShown = -1; ///< the setting drawn: 0 off, 1 on, -1 not yet
};
