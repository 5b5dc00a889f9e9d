/*
 * Plays sound through SDL_mixer from file bytes held in memory. An instance comes only from
 * open(), after the device has opened, and the destructor closes that device again. One music
 * track streams from a buffer that must outlive it, while effects are decoded into chunks cached
 * by path until unloaded. Each started effect gets a fresh id mapped to its mixer channel;
 * channels are reused, so old ids are dropped when their channel is taken over.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open()
{
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return nullptr;
    // At most 32 effects sound at once; a further playEffect finds no free channel and returns 0.
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Channels and music stop before their data is freed, and the device closes last.
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& kv : mChunks)
        Mix_FreeChunk(kv.second);
    Mix_CloseAudio();
}

bool SdlMixerBackend::playMusic(const std::string&, std::vector<unsigned char> bytes, bool loop)
{
    // The old track still reads from mMusicBytes, so it has to be freed before the buffer is
    // replaced.
    stopMusic();
    mMusicBytes = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(mMusicBytes.data(), int(mMusicBytes.size()));
    // The 1 makes SDL_mixer close rw itself, on failure too.
    mMusic = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!mMusic) return false;
    // For music 1 means play once, whereas Mix_PlayChannel counts extra repeats and takes 0 for
    // once; -1 repeats forever in both.
    return Mix_PlayMusic(mMusic, loop ? -1 : 1) == 0;
}

void SdlMixerBackend::stopMusic()
{
    if (!mMusic) return;
    Mix_HaltMusic();
    Mix_FreeMusic(mMusic);
    mMusic = nullptr;
    // The buffer is emptied only after Mix_FreeMusic, the last possible reader.
    mMusicBytes.clear();
}

void SdlMixerBackend::pauseMusic()
{
    Mix_PauseMusic();
}
void SdlMixerBackend::resumeMusic()
{
    Mix_ResumeMusic();
}
bool SdlMixerBackend::isMusicPlaying() const
{
    return mMusic && Mix_PlayingMusic() && !Mix_PausedMusic();
}
void SdlMixerBackend::setMusicVolume(float volume)
{
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
    Mix_VolumeMusic(int(std::lround(volume * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path, const std::vector<unsigned char>& bytes)
{
    auto it = mChunks.find(path);
    // A cached path ignores the bytes passed in, so a changed file is heard only after
    // unloadEffect.
    if (it != mChunks.end()) return it->second;
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    // Failed decodes are not cached, and the next request tries again.
    if (chunk) mChunks[path] = chunk;
    return chunk;
}

std::pair<uint8_t, uint8_t> SdlMixerBackend::panVolumes(float pan)
{
    pan = pan != pan ? 0.f : std::min(1.f, std::max(-1.f, pan));
    // 255/255 also tells SDL_mixer to drop its panning effect altogether.
    const long left = pan > 0 ? std::lround((1.f - pan) * 255) : 255;
    // A pan of 0.5 gives left 128 and right 255; a pan of -1 gives left 255 and right 0.
    const long right = pan < 0 ? std::lround((1.f + pan) * 255) : 255;
    return {uint8_t(left), uint8_t(right)};
}

int SdlMixerBackend::playEffect(const std::string& path, const std::vector<unsigned char>& bytes, bool loop,
                                float /*pitch: SDL_mixer cannot shift pitch*/, float pan, float gain)
{
    Mix_Chunk* chunk = chunkFor(path, bytes);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    // The channel is known only once playback has started, and it keeps the volume of its previous
    // sound until set here.
    Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
    const std::pair<uint8_t, uint8_t> lr = panVolumes(pan);
    Mix_SetPanning(channel, lr.first, lr.second);
    // Forget ids whose channel was reused.
    for (auto it = mIdToChannel.begin(); it != mIdToChannel.end();)
        it = it->second == channel ? mIdToChannel.erase(it) : std::next(it);
    int id = mNextId++;
    mIdToChannel[id] = channel;
    return id;
}

void SdlMixerBackend::stopEffect(int id)
{
    auto it = mIdToChannel.find(id);
    if (it == mIdToChannel.end()) return;
    Mix_HaltChannel(it->second);
    // The id is forgotten at once, so a second stop cannot halt a later sound on the same channel.
    mIdToChannel.erase(it);
}

void SdlMixerBackend::stopAllEffects()
{
    Mix_HaltChannel(-1);
    mIdToChannel.clear();
}

void SdlMixerBackend::pauseAll()
{
    Mix_Pause(-1);
    // Music the game paused itself stays paused when the app comes back.
    if (isMusicPlaying()) {
        Mix_PauseMusic();
        // A second pauseAll finds the music already paused and skips this block, leaving the flag
        // set for resumeAll.
        mMusicHeld = true;
    }
}

void SdlMixerBackend::resumeAll()
{
    Mix_Resume(-1);
    if (mMusicHeld) Mix_ResumeMusic();
    mMusicHeld = false;
}

bool SdlMixerBackend::isEffectPlaying(int id) const
{
    auto it = mIdToChannel.find(id);
    // An id stays mapped after its sound ends, so the channel has to be asked too. Mix_Playing
    // also counts a paused channel as playing.
    return it != mIdToChannel.end() && Mix_Playing(it->second) != 0;
}

bool SdlMixerBackend::preloadEffect(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return chunkFor(path, bytes) != nullptr;
}

void SdlMixerBackend::unloadEffect(const std::string& path)
{
    auto it = mChunks.find(path);
    if (it == mChunks.end()) return;
    // A chunk must not be freed while playing; other effects play on.
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        if (Mix_GetChunk(ch) != it->second) continue;
        Mix_HaltChannel(ch);
        for (auto id = mIdToChannel.begin(); id != mIdToChannel.end();)
            id = id->second == ch ? mIdToChannel.erase(id) : std::next(id);
    }
    Mix_FreeChunk(it->second);
    mChunks.erase(it);
}

} // namespace engine
