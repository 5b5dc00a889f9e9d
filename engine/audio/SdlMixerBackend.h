#pragma once
// SDL_mixer playback: music streamed from a kept copy of the file bytes,
// effects decoded once per path and played on free channels.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/audio/AudioEngine.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    /// Null when no audio device can be opened.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;

    bool playMusic(const std::string& path, std::vector<unsigned char> bytes, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    int playEffect(const std::string& path, const std::vector<unsigned char>& bytes, bool loop, float pitch,
                   float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;
    bool preloadEffect(const std::string& path, const std::vector<unsigned char>& bytes) override;
    void unloadEffect(const std::string& path) override;

    /// Channel volumes (left, right) for a pan in -1..1: the centre keeps both
    /// at full volume, a side pan only turns the other channel down.
    static std::pair<uint8_t, uint8_t> panVolumes(float pan);
    /// Whether the effect with this id is still sounding.
    bool isEffectPlaying(int id) const;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path, const std::vector<unsigned char>& bytes);
    Mix_Music* mMusic = nullptr;
    std::vector<unsigned char> mMusicBytes; ///< SDL_mixer streams from this buffer
    std::map<std::string, Mix_Chunk*> mChunks;
    std::map<int, int> mIdToChannel;
    int mNextId = 1;
    bool mMusicHeld = false; ///< pauseAll paused running music; resumeAll may resume only that
};

} // namespace engine
