/*
 * Maps resolved image paths to decoded textures and holds one reference per entry. A request
 * through addImage looks first in the texture map, then in the table of failures, and only then
 * reads the file and hands its bytes to Texture2D. Both tables use the key made by keyFor, while
 * addTexture stores its key as given, so lookups and removals by path try the resolved key and
 * then the raw one. A failure counts only for the file access generation it was recorded under.
 */
#include "engine/render/resources/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Reaching this many entries empties the whole failure table; a forgotten image that still fails
// is read and logged once more.
constexpr size_t kMaxRememberedFailures = 1024;
}

TextureCache* TextureCache::getInstance()
{
    static TextureCache* instance = new TextureCache();
    return instance;
}

// An unresolved path serves as its own key, so a missing file can still be remembered as failed.
std::string TextureCache::keyFor(const std::string& path) const
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    auto it = mTextures.find(key);
    if (it != mTextures.end()) return it->second;
    const unsigned generation = FileUtils::instanceGeneration();
    auto failed = mFailed.find(key);
    if (failed != mFailed.end()) {
        // Same generation means the same file access would be asked again; after a replacement the
        // entry is dropped and the image gets a new try.
        if (failed->second == generation) return nullptr;
        mFailed.erase(failed);
    }
    // Names come from data: keep the memory of failures bounded whatever a file names.
    if (mFailed.size() >= kMaxRememberedFailures) mFailed.clear();
    // Read through the (possibly replaced) file access so enciphered images decode.
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        YM_LOG_WARN("render", "image '%s' not found or empty", path.c_str());
        mFailed[key] = generation;
        return nullptr;
    }
    std::string refusal;
    Texture2D* tex = Texture2D::createWithImageData(data.getBytes(), data.getSize(), &refusal);
    if (!tex) {
        if (refusal.empty())
            YM_LOG_WARN("render", "image '%s' cannot be decoded", path.c_str());
        else
            YM_LOG_ERROR("render", "image '%s' %s; not loaded", path.c_str(), refusal.c_str());
        mFailed[key] = generation;
        return nullptr;
    }
    ++mDecodes;
    // This reference belongs to the map and is given back by the remove methods or by a
    // replacement in addTexture.
    tex->retain();
    tex->setPath(key);
    mTextures[key] = tex;
    return tex;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture)
{
    if (!texture || key.empty()) return;
    auto it = mTextures.find(key);
    if (it != mTextures.end()) {
        // Registering the same pair twice must not add a second reference, since the map has one
        // entry to release.
        if (it->second == texture) return;
        it->second->release();
    }
    texture->retain();
    mTextures[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const
{
    auto it = mTextures.find(keyFor(path));
    if (it == mTextures.end()) it = mTextures.find(path);
    return it == mTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = mTextures.begin(); it != mTextures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            mTextures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path)
{
    auto it = mTextures.find(keyFor(path));
    if (it == mTextures.end()) it = mTextures.find(path);
    if (it == mTextures.end()) return;
    it->second->release();
    mTextures.erase(it);
}

size_t TextureCache::removeUnusedTextures()
{
    size_t removed = 0;
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A count of 1 is the cache's own reference. A texture stored under two keys has at least
        // 2 and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = mTextures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// A 1024 x 512 texture adds 1024 * 512 * 4 = 2097152 bytes.
size_t TextureCache::pixelBytes() const
{
    size_t bytes = 0;
    for (const auto& kv : mTextures)
        bytes += size_t(kv.second->getPixelsWide()) * size_t(kv.second->getPixelsHigh()) * 4;
    return bytes;
}

void TextureCache::removeAllTextures()
{
    mFailed.clear();
    for (auto& kv : mTextures)
        kv.second->release();
    mTextures.clear();
}

} // namespace engine
