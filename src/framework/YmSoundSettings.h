#pragma once
// Music and sound effects, each on or off, kept with the settings (the
// key-value store in the writable folder) across launches. YmUtils asks here
// before it plays anything; the toggles on the title and in the pause dialog
// (YmSoundToggle) and the desktop's M key change them.
namespace engine {
class EventListenerKeyboard;
}

class YmSoundSettings {
public:
    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kSoundKey = "SoundOn";

    /// Both are on until the player turns them off.
    static bool IsMusicOn();
    static bool IsSoundOn();
    /// Keeps the choice at once; music turned off stops, turned on starts the screen's music again.
    static void SetMusicOn(bool on);
    static void SetSoundOn(bool on);
    /// The M key: both off while either is on, else both on.
    static void ToggleBoth();

    /// Listens for the M key on the director's event dispatcher (again after a reset of the
    /// director; never twice).
    static void Install();

private:
    static engine::EventListenerKeyboard* mListener;
};
