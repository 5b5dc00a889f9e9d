#pragma once
// One texture per resolved path: images are read through FileUtils (so a
// replaced reader deciphers them first) and decoded once.
#include <string>
#include <unordered_map>

#include "engine/render/resources/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    /// The cached texture for the path, or read and decoded now; null when missing or undecodable.
    /// The cache keeps one reference; callers retain what they keep. A failed image is remembered
    /// (and said once): it is not read or decoded again until the file access is replaced or the
    /// cache is emptied.
    Texture2D* addImage(const std::string& path);
    /// Registers an already made texture under a key (kept by the cache).
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    /// Drops every texture nothing but the cache holds (a later addImage decodes it again); the number
    /// dropped.
    size_t removeUnusedTextures();
    /// What the cached textures' pixels take (4 bytes a pixel).
    size_t pixelBytes() const;
    size_t size() const { return mTextures.size(); }
    /// Number of images decoded since start (tests check once-only decoding).
    size_t decodeCount() const { return mDecodes; }

private:
    std::string keyFor(const std::string& path) const;
    std::unordered_map<std::string, Texture2D*> mTextures;
    /// Keys that failed, with the file access generation they failed under.
    std::unordered_map<std::string, unsigned> mFailed;
    size_t mDecodes = 0;
};

} // namespace engine
