/*
 * Builds textures from encoded images, raw pixels or SDL surfaces and keeps the pixels in memory
 * as RGBA32. The factories for image data and raw pixels both end in createWithSurface, which
 * takes over the surface and returns an autoreleased texture. A backend can attach its own handle
 * through setBackendHandle; that handle goes back to its owner for destruction when it is replaced
 * or the texture dies, unless the owner dropped it first.
 */
#include "engine/render/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/resources/ImageHeader.h"

namespace engine {

namespace {
int gLive = 0;
}

int Texture2D::liveCount()
{
    return gLive;
}

// Owns the surface from the call on: it is freed on failure too, so the caller must not touch it
// again.
Texture2D* Texture2D::createWithSurface(SDL_Surface* surface)
{
    if (!surface) return nullptr;
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* rgba = surface;
    // RGBA32 means the bytes R, G, B, A in memory on any endianness, which getPixel relies on.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    auto* t = new Texture2D();
    t->mSurface = rgba;
    t->mWidth = rgba->w;
    t->mHeight = rgba->h;
    ++gLive;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImageData(const unsigned char* bytes, size_t size, std::string* refusal)
{
    if (refusal) refusal->clear();
    // SDL_RWFromConstMem takes its size as an int. These cases, like a decoder failure, return
    // null with refusal left empty.
    if (!bytes || size == 0 || size > size_t(INT32_MAX)) return nullptr;
    // The decoder allocates what the header claims: judge the header before it sees the bytes.
    ImageHeader header;
    if (!readImageHeader(bytes, size, header)) {
        if (refusal)
            *refusal = header.kind == ImageKind::Unknown ? "is neither a PNG nor a JPEG"
                                                         : "has a damaged or cut-short header";
        return nullptr;
    }
    if (header.width > kMaxSide || header.height > kMaxSide) {
        if (refusal)
            *refusal = "is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                       " pixels, above the largest texture of " + std::to_string(kMaxSide) + " a side";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close rw. A failed decode gives a null surface, which
    // createWithSurface turns into null.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (surface && (surface->w != header.width || surface->h != header.height)) {
        // Another header than the one judged (a second image inside the file): not this one.
        SDL_FreeSurface(surface);
        if (refusal) *refusal = "decodes to another size than its header says";
        return nullptr;
    }
    return createWithSurface(surface);
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be larger than the packed width * 4 of the
    // source.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels + size_t(y) * width * 4,
                    size_t(width) * 4);
    return createWithSurface(s);
}

Texture2D::~Texture2D()
{
    // The owner gets the texture while it is still whole, before its surface is freed.
    if (mHandleOwner && mHandle) mHandleOwner->destroyTextureHandle(this, mHandle);
    if (mSurface) SDL_FreeSurface(mSurface);
    --gLive;
}

void Texture2D::setTexParameters(const TexParams& params)
{
    mParams = params;
    // Rises on every call, even when the parameters are the same.
    ++mVersion;
}

void Texture2D::setAntiAliasTexParameters()
{
    // Starts from the current parameters so only the two filters change.
    TexParams p = mParams;
    p.minFilter = p.magFilter = TextureFilter::Linear;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters()
{
    TexParams p = mParams;
    p.minFilter = p.magFilter = TextureFilter::Nearest;
    setTexParameters(p);
}

Color4B Texture2D::getPixel(int x, int y) const
{
    // Outside the image the answer is transparent black. Inside, with a pitch of 12, pixel (2, 1)
    // starts at byte 12 + 8 = 20.
    if (!mSurface || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color4B(0, 0, 0, 0);
    const uint8_t* p = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Texture2D::setBackendHandle(TextureHandleOwner* owner, void* handle)
{
    // Setting the same owner and handle again must not destroy the handle still in use; any other
    // pair destroys the old one first.
    if (mHandleOwner && mHandle && (mHandleOwner != owner || mHandle != handle))
        mHandleOwner->destroyTextureHandle(this, mHandle);
    mHandleOwner = owner;
    mHandle = handle;
}

void Texture2D::dropBackendHandle(const TextureHandleOwner* owner)
{
    // Forgets the handle without destroying it, and only for its current owner, so a former owner
    // cannot clear another's handle.
    if (owner != mHandleOwner) return;
    mHandleOwner = nullptr;
    mHandle = nullptr;
}

} // namespace engine
