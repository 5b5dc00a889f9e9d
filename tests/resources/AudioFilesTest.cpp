// Every sound and music file of the built tree decodes and plays through the
// game's audio engine on SDL_mixer (SDL's silent driver when there is no device).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

TEST(AudioFiles, EverySoundAndTheMusicDecodeAndPlay)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    kftest::Harness h;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!audio->useSdlMixer()) GTEST_SKIP() << "no audio device";
    const fs::path res = fs::path(KESTRAFIN_ROOT_DIR) / "res";
    int sounds = 0, music = 0;
    for (const auto& e : fs::recursive_directory_iterator(res / "Audio")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".ogg" && ext != ".mp3" && ext != ".wav")) continue;
        const std::string rel = fs::relative(e.path(), res).generic_string();
        if (rel.rfind("Audio/Music/", 0) == 0) {
            audio->playBackgroundMusic(rel, true);
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << rel;
            audio->stopBackgroundMusic();
            ++music;
        } else {
            EXPECT_GT(audio->playEffect(rel), 0) << rel;
            ++sounds;
        }
    }
    audio->stopAllEffects();
    audio->setBackend(nullptr); // the recording backend for whatever runs next
    EXPECT_GT(sounds, 0);
    EXPECT_GT(music, 0);
}
