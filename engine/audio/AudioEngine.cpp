/*
 * Reads whole sound files and hands their bytes to the installed backend, after forcing volume,
 * pan and pitch into range. The constructor and setBackend between them keep a backend in place at
 * all times, so the other methods use it without a null check. The music volume is kept here as
 * well as in the backend so that a replacement backend can be given it. The effects volume is
 * known only here and is multiplied into the gain as each effect starts.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// --- null backend ---------------------------------------------------------

bool NullAudioBackend::playMusic(const std::string& path, std::vector<unsigned char>, bool loop)
{
    mCalls.push_back({"playMusic", path, loop});
    mMusicPath = path;
    mMusicPlaying = true;
    mMusicPaused = false;
    return true;
}

void NullAudioBackend::stopMusic()
{
    mCalls.push_back({"stopMusic", mMusicPath});
    mMusicPlaying = false;
    mMusicPaused = false;
}

void NullAudioBackend::pauseMusic()
{
    mCalls.push_back({"pauseMusic", mMusicPath});
    // Pausing with no music started leaves the flag clear, so a later playMusic is not needed to
    // undo it.
    if (mMusicPlaying) mMusicPaused = true;
}

void NullAudioBackend::resumeMusic()
{
    mCalls.push_back({"resumeMusic", mMusicPath});
    mMusicPaused = false;
}

int NullAudioBackend::playEffect(const std::string& path, const std::vector<unsigned char>&, bool loop,
                                 float pitch, float pan, float gain)
{
    // Ids count up from 1, because 0 is the answer for an effect that did not play.
    Call c{"playEffect", path, loop, pitch, pan, gain, mNextId++};
    mCalls.push_back(c);
    return c.id;
}

void NullAudioBackend::stopEffect(int id)
{
    Call c{"stopEffect", ""};
    c.id = id;
    mCalls.push_back(c);
}

void NullAudioBackend::stopAllEffects()
{
    mCalls.push_back({"stopAllEffects", ""});
}

bool NullAudioBackend::preloadEffect(const std::string& path, const std::vector<unsigned char>& bytes)
{
    mCalls.push_back({"preloadEffect", path});
    return !bytes.empty();
}

// --- engine ---------------------------------------------------------------

namespace {
std::vector<unsigned char> readAll(const std::string& path)
{
    return FileUtils::getInstance()->getDataFromFile(path).bytes();
}
float clamp01(float v)
{
    // NaN is the one value unequal to itself and becomes 0; 1.7 becomes 1 and -0.2 becomes 0.
    return v != v ? 0.f : std::min(1.f, std::max(0.f, v));
}
} // namespace

AudioEngine::AudioEngine() : mBackend(std::make_unique<NullAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old backend is silenced before the assignment below destroys it. Effect ids it gave out
    // are not carried over to the new one.
    if (mBackend) {
        mBackend->stopAllEffects();
        mBackend->stopMusic();
    }
    mBackend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    mBackend->setMusicVolume(mMusicVolume);
}

bool AudioEngine::useSdlMixer()
{
    auto backend = SdlMixerBackend::open();
    // Failure returns before setBackend, so whatever was playing is undisturbed.
    if (!backend) return false;
    setBackend(std::move(backend));
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    std::vector<unsigned char> bytes = readAll(path);
    // Checked before the backend is touched, since playMusic would replace the current track.
    if (bytes.empty()) return;
    mBackend->playMusic(path, std::move(bytes), loop);
}

void AudioEngine::stopBackgroundMusic()
{
    mBackend->stopMusic();
}
void AudioEngine::pauseBackgroundMusic()
{
    mBackend->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic()
{
    mBackend->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const
{
    return mBackend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    mMusicVolume = clamp01(volume);
    mBackend->setMusicVolume(mMusicVolume);
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    std::vector<unsigned char> bytes = readAll(path);
    if (bytes.empty()) return 0;
    pan = pan != pan ? 0.f : std::min(1.f, std::max(-1.f, pan));
    // Written as a negated test so that NaN is caught together with zero and negative pitches.
    if (!(pitch > 0)) pitch = 1.f;
    // A gain of 0.5 under an effects volume of 0.5 reaches the backend as 0.25.
    return mBackend->playEffect(path, bytes, loop, pitch, pan, clamp01(gain) * mEffectsVolume);
}

void AudioEngine::stopEffect(int id)
{
    mBackend->stopEffect(id);
}
void AudioEngine::stopAllEffects()
{
    mBackend->stopAllEffects();
}
void AudioEngine::preloadEffect(const std::string& path)
{
    mBackend->preloadEffect(path, readAll(path));
}
void AudioEngine::unloadEffect(const std::string& path)
{
    mBackend->unloadEffect(path);
}
void AudioEngine::setEffectsVolume(float volume)
{
    // Nothing is sent to the backend, so effects already started keep the gain they began with.
    mEffectsVolume = clamp01(volume);
}
void AudioEngine::pauseAll()
{
    mBackend->pauseAll();
}
void AudioEngine::resumeAll()
{
    mBackend->resumeAll();
}

} // namespace engine
