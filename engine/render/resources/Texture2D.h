#pragma once
// A decoded image: the pixels stay in memory (RGBA, 8 bits per channel, top
// row first) so any backend can upload them when it first draws the texture.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

enum class TextureWrap : uint8_t { Clamp, Repeat };
enum class TextureFilter : uint8_t { Linear, Nearest };

struct TexParams {
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::Clamp;
    TextureWrap wrapT = TextureWrap::Clamp;
};

/// Implemented by a backend that keeps per-texture device objects; told when a texture dies.
class Texture2D;

class TextureHandleOwner {
public:
    virtual ~TextureHandleOwner() = default;
    /// The texture is dying or changing owner; its handle is still set during the call.
    virtual void destroyTextureHandle(Texture2D* texture, void* handle) = 0;
};

class Texture2D : public Ref {
public:
    /// Largest side a texture may have: what every phone GPU the game runs on takes (64 MiB decoded at most).
    static constexpr int kMaxSide = 4096;
    /// Decodes a PNG or JPEG from memory; null when it cannot be decoded. The header is read first: an
    /// image of another kind, or with a side above kMaxSide, is refused before any pixel is decoded,
    /// and why is put in refusal (when given; empty when the decoder itself failed).
    static Texture2D* createWithImageData(const unsigned char* bytes, size_t size,
                                          std::string* refusal = nullptr);
    /// Copies straight-alpha RGBA pixels (width*height*4 bytes, top row first).
    static Texture2D* createWithRGBA(const uint8_t* pixels, int width, int height);
    /// Takes ownership of the surface (converted to RGBA when needed); null on failure.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    ~Texture2D() override;

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    /// Size in design units (one texel per unit).
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return mParams; }
    bool isRepeat() const
    {
        return mParams.wrapS == TextureWrap::Repeat || mParams.wrapT == TextureWrap::Repeat;
    }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    /// RGBA pixels, top row first; owned by the texture.
    SDL_Surface* getSurface() const { return mSurface; }
    Color4B getPixel(int x, int y) const;
    /// Bumped when the parameters change, so backends refresh their copy.
    unsigned getVersion() const { return mVersion; }

    /// Cache key (path) when the texture came from the texture cache.
    const std::string& getPath() const { return mPath; }
    void setPath(const std::string& path) { mPath = path; }

    // Device copy, owned by one backend at a time.
    void* getBackendHandle(const TextureHandleOwner* owner) const
    {
        return owner == mHandleOwner ? mHandle : nullptr;
    }
    /// Hands the old handle (if any) back to its owner first.
    void setBackendHandle(TextureHandleOwner* owner, void* handle);
    /// Called by a dying backend: forget the handle without destroying it again.
    void dropBackendHandle(const TextureHandleOwner* owner);

    /// Number of textures alive (tests use it to see leaks and decodes).
    static int liveCount();

private:
    Texture2D() = default;
    SDL_Surface* mSurface = nullptr;
    int mWidth = 0, mHeight = 0;
    TexParams mParams;
    unsigned mVersion = 0;
    std::string mPath;
    TextureHandleOwner* mHandleOwner = nullptr;
    void* mHandle = nullptr;
};

} // namespace engine
