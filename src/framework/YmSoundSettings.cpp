/*
 * Reads and writes the two switches in UserDefault, with no copy held here, so the getters follow
 * the store. Both setters go through Keep, and only a real change of the music switch reaches
 * YmUtils.
 */
#include "framework/YmSoundSettings.h"

#include "engine/app/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/UserDefault.h"
#include "framework/YmKeyListener.h"
#include "framework/YmUtils.h"

engine::EventListenerKeyboard* YmSoundSettings::mListener = nullptr;

namespace {

void Keep(const char* key, bool on)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // With no key stored, the default true already equals on = true; the hasKey test makes sure
    // that first choice is still written.
    if (store->getBoolForKey(key, true) == on && store->hasKey(key)) return;
    store->setBoolForKey(key, on);
    store->flush();
}

} // namespace

bool YmSoundSettings::IsMusicOn()
{
    return engine::UserDefault::getInstance()->getBoolForKey(kMusicKey, true);
}

bool YmSoundSettings::IsSoundOn()
{
    return engine::UserDefault::getInstance()->getBoolForKey(kSoundKey, true);
}

void YmSoundSettings::SetMusicOn(bool on)
{
    // Read before Keep overwrites it, or the comparison below would never see a change.
    const bool was = IsMusicOn();
    Keep(kMusicKey, on);
    if (was != on) YmUtils::ApplyMusicSetting();
}

void YmSoundSettings::SetSoundOn(bool on)
{
    Keep(kSoundKey, on);
}

void YmSoundSettings::ToggleBoth()
{
    // Worked out before either setter runs: music off and effects on gives false, so both end up
    // off.
    const bool on = !(IsMusicOn() || IsSoundOn());
    SetMusicOn(on);
    SetSoundOn(on);
}

void YmSoundSettings::Install()
{
    YmListenToKeysForProcess(mListener, 200, [](engine::KeyCode key) {
        if (key == engine::KeyCode::KEY_M) ToggleBoth();
    });
}
