/*
 * Mirrors one stored setting on its owner's sprite: a click flips the setting, and Update redraws
 * when the stored value no longer matches mShown.
 */
#include "framework/YmSoundToggle.h"

#include "engine/render/Sprite.h"
#include "framework/YmButtonMessage.h"
#include "framework/YmSoundSettings.h"
#include "framework/YmUtils.h"

void YmSoundToggle::Start()
{
    // Any text other than "sound" makes this a music toggle.
    mMusic = args("kind").asString() != "sound";
    ShowSetting();
}

void YmSoundToggle::Update(float dt)
{
    YmInputChecker::Update(dt);
    if (mShown != int(IsOn())) ShowSetting();
}

void YmSoundToggle::OnClick()
{
    if (mMusic)
        YmSoundSettings::SetMusicOn(!IsOn());
    else
        YmSoundSettings::SetSoundOn(!IsOn());
    YmUtils::PlaySound(YmButtonMessage::kClickSound);
    ShowSetting();
}

bool YmSoundToggle::IsOn() const
{
    return mMusic ? YmSoundSettings::IsMusicOn() : YmSoundSettings::IsSoundOn();
}

std::string YmSoundToggle::FrameName() const
{
    return std::string(mMusic ? "Sound_Music_" : "Sound_Fx_") + (IsOn() ? "On" : "Off");
}

void YmSoundToggle::ShowSetting()
{
    // Set even when the owner is no sprite, so Update doesn't try again every frame.
    mShown = int(IsOn());
    if (auto* sprite = dynamic_cast<engine::Sprite*>(getOwner())) sprite->setSpriteFrame(FrameName());
}
