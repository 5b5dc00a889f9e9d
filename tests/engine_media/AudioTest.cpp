/*
 * Checks the audio engine in two set-ups: with the null backend, which records requests, and with
 * SDL_mixer on a real or silent driver. Both write small files under the fixture's root and ask
 * for them by relative name, so requests go through the normal file lookup. AudioEngine is a
 * shared instance, so the backend and effects volume changed here are put back at the end of the
 * test. The final test checks the pan arithmetic alone and needs no device.
 */
#include <cstdlib>

#include "MediaFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"

using namespace engine;
using media::MediaTest;

TEST_F(MediaTest, AudioRequestsReachTheNullBackend)
{
    std::filesystem::create_directories(mRoot + "res/Sound");
    // The contents are not real audio, which is enough here because the null backend decodes
    // nothing.
    media::writeText(mRoot + "res/Sound/bgm.ogg", "OggS fake");
    media::writeText(mRoot + "res/Sound/hit.wav", "RIFF fake");
    AudioEngine* audio = AudioEngine::getInstance();
    // A null backend selects the recording one; the cast below confirms this and gives access to
    // its call list.
    audio->setBackend(nullptr);
    auto* null = dynamic_cast<NullAudioBackend*>(audio->getBackend());
    ASSERT_NE(null, nullptr);

    audio->playBackgroundMusic("Sound/bgm.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Sound/missing.ogg"); // a missing file changes nothing
    EXPECT_EQ(null->mMusicPath, "Sound/bgm.ogg");

    audio->setEffectsVolume(0.5f);
    // The pan of -3 lies outside the range from -1 to 1, to show that it is clamped before the
    // backend sees it.
    const int id = audio->playEffect("Sound/hit.wav", false, 1.5f, -3.f, 0.8f);
    EXPECT_GT(id, 0);
    EXPECT_EQ(audio->playEffect("Sound/none.wav"), 0);
    audio->stopEffect(id);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    std::vector<std::string> calls;
    for (const auto& c : null->mCalls)
        calls.push_back(c.what);
    // Neither missing file appears: the engine turns such requests away before they reach the
    // backend. Changing the effects volume is not recorded as a call either.
    EXPECT_EQ(calls, (std::vector<std::string>{"playMusic", "pauseMusic", "resumeMusic", "playEffect",
                                               "stopEffect", "stopMusic"}));
    const auto& effect = null->mCalls[3];
    EXPECT_TRUE(effect.path == "Sound/hit.wav" && !effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.5f);
    EXPECT_FLOAT_EQ(effect.pan, -1.f);  // clamped
    // 0.8 * 0.5 = 0.4, so the backend receives a gain with the volume already applied.
    EXPECT_FLOAT_EQ(effect.gain, 0.4f); // gain times the effects volume
    EXPECT_EQ(null->mCalls[4].id, id);
    audio->setEffectsVolume(1.f);
}

namespace {
std::string tinyWav()
{
    // 0.1 s of 8-bit mono silence at 8 kHz.
    const uint32_t samples = 800;
    std::string w = "RIFF";
    // WAV numbers are little-endian, so the low byte is written first whatever the byte order of
    // the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        w += char(v & 0xFF);
        w += char(v >> 8);
    };
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, and the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second equal the sample rate because a mono 8-bit frame is one byte.
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not zero.
    w += std::string(samples, char(0x80));
    return w;
}
} // namespace

// SDL_mixer on the dummy audio driver: files decode from memory and ids track channels.
TEST_F(MediaTest, MixerBackendPlaysFilesReadThroughFileAccess)
{
    std::filesystem::create_directories(mRoot + "res/Sound");
    media::writeText(mRoot + "res/Sound/blip.wav", tinyWav());
    media::writeText(mRoot + "res/Sound/bad.wav", "RIFF nonsense");
    // A machine without sound still has SDL's silent driver; a set choice wins.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioEngine* audio = AudioEngine::getInstance();
    if (!audio->useSdlMixer()) GTEST_SKIP() << "no audio device";
    // Looped because the clip lasts a tenth of a second and could otherwise end by itself during
    // the checks.
    const int id = audio->playEffect("Sound/blip.wav", true, 1.f, 0.5f, 1.f);
    EXPECT_GT(id, 0);
    // The file is found but cannot be decoded, and that gives the same 0 as a missing one.
    EXPECT_EQ(audio->playEffect("Sound/bad.wav"), 0);
    audio->stopEffect(id);
    audio->playBackgroundMusic("Sound/blip.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeAll();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Music the game paused stays paused across a trip to the background.
    audio->pauseBackgroundMusic();
    audio->pauseAll();
    audio->resumeAll();
    // The music was paused before pauseAll, so resumeAll leaves it alone; it takes
    // resumeBackgroundMusic to start it again.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Unloading one effect stops only that effect.
    media::writeText(mRoot + "res/Sound/other.wav", tinyWav());
    auto* mixer = dynamic_cast<SdlMixerBackend*>(audio->getBackend());
    ASSERT_NE(mixer, nullptr);
    // Both effects loop, so if one stops, the unload did it and not the end of the clip.
    const int a = audio->playEffect("Sound/blip.wav", true);
    const int b = audio->playEffect("Sound/other.wav", true);
    ASSERT_TRUE(mixer->isEffectPlaying(a) && mixer->isEffectPlaying(b));
    audio->unloadEffect("Sound/blip.wav");
    EXPECT_FALSE(mixer->isEffectPlaying(a));
    EXPECT_TRUE(mixer->isEffectPlaying(b));
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->setBackend(nullptr); // back to the recording backend for the other tests
}

TEST(MixerPan, CentreKeepsFullVolumeAndSidesTurnTheOtherChannelDown)
{
    struct Case {
        float pan;
        int left, right;
    };
    // The side panned towards stays at 255 and the other is scaled by one minus the pan's size:
    // 0.5 gives 127.5, rounded to 128, and -0.25 gives 191.25, rounded to 191. A pan of 3 is
    // clamped to 1, and a NaN counts as centre.
    const Case cases[] = {{0.f, 255, 255},          {-1.f, 255, 0},     {1.f, 0, 255},
                          {0.5f, 128, 255},         {-0.25f, 255, 191}, {3.f, 0, 255},
                          {std::nanf(""), 255, 255}};
    for (const Case& c : cases) {
        const auto lr = SdlMixerBackend::panVolumes(c.pan);
        EXPECT_EQ(lr.first, c.left) << c.pan;
        EXPECT_EQ(lr.second, c.right) << c.pan;
    }
}
