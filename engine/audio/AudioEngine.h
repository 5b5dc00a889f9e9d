#pragma once
// Background music and sound effects. Files are read through FileUtils. The
// backend is SDL_mixer in a window; headless runs and tests use the null
// backend, which only records what was asked.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// bytes: the whole file; false when it cannot be played.
    virtual bool playMusic(const std::string& path, std::vector<unsigned char> bytes, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    /// Returns a backend id > 0, or 0 when the effect cannot be played.
    virtual int playEffect(const std::string& path, const std::vector<unsigned char>& bytes, bool loop,
                           float pitch, float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAll() {}
    virtual void resumeAll() {}
    virtual bool preloadEffect(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        return !bytes.empty();
    }
    virtual void unloadEffect(const std::string& path) {}
};

/// Records every request; plays nothing.
class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string what, path;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        int id = 0;
    };
    bool playMusic(const std::string& path, std::vector<unsigned char> bytes, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return mMusicPlaying && !mMusicPaused; }
    void setMusicVolume(float volume) override { mMusicVolume = volume; }
    int playEffect(const std::string& path, const std::vector<unsigned char>& bytes, bool loop, float pitch,
                   float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool preloadEffect(const std::string& path, const std::vector<unsigned char>& bytes) override;

    std::vector<Call> mCalls;
    std::string mMusicPath;
    bool mMusicPlaying = false, mMusicPaused = false;
    float mMusicVolume = 1;
    int mNextId = 1;
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Replaces the backend (takes ownership); null installs a fresh null backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return mBackend.get(); }
    /// Opens SDL_mixer and installs it; false (null backend kept) when no audio device is available.
    bool useSdlMixer();

    /// Replaces the current music. A missing file stops nothing and plays nothing.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// 0..1
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return mMusicVolume; }

    /// pitch 1 = unchanged, pan -1..1, gain 0..1; returns an id (0 when nothing plays).
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                   float gain = 1.f);
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    /// 0..1, multiplies every effect's gain.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return mEffectsVolume; }
    /// Pauses and resumes everything (the host calls these on background/foreground).
    void pauseAll();
    void resumeAll();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> mBackend;
    float mMusicVolume = 1, mEffectsVolume = 1;
};

} // namespace engine
