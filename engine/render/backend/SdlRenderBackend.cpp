#include "engine/render/backend/SdlRenderBackend.h"

#include "engine/render/backend/QuadRaster.h"
#include "engine/render/backend/RowBlend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

// Our per-texture state: the device texture (made when something draws it as triangles or a
// direct copy) and a serial that a texture reborn at the same address never shares.
struct SdlRenderBackend::Handle {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0; ///< of the device texture
    unsigned version = 0;
    uint64_t serial = 0;
    uint64_t lastUsed = 0; ///< frame the device texture last drew in
    // For the rasteriser, made on its first use (pixels never change).
    std::vector<uint8_t> visibleBlocks;
    bool uniform = false; ///< every texel is uniformTexel
    uint32_t uniformTexel = 0;
    bool blocksMade = false;
    /// Of the texel rectangles turned sprites showed, by rectangle (see rectangleKey).
    std::unordered_map<uint64_t, VisibleRows> visibleRows;
};

namespace {

SDL_BlendMode sdlBlend(BlendMode blend)
{
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

bool empty(const SDL_Rect& r)
{
    return r.w <= 0 || r.h <= 0;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t)
{
    SDL_Vertex r;
    r.position.x = a.position.x + (b.position.x - a.position.x) * t;
    r.position.y = a.position.y + (b.position.y - a.position.y) * t;
    r.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
    r.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
    auto mix = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(x + (float(y) - float(x)) * t)); };
    r.color = SDL_Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                        mix(a.color.a, b.color.a)};
    return r;
}

float edgeLength(const SDL_Vertex& a, const SDL_Vertex& b)
{
    return std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
}

// A blended copy's opaque middle hides what lies under it from this many pixels on: smaller ones
// are not worth cutting the redrawn rectangles around.
constexpr long kLeastInnerCover = 64 * 64;

// Device textures of the software renderer that have not drawn for two seconds are dropped.
constexpr uint64_t kDeviceMaxAge = 90;
constexpr uint64_t kDeviceSweepFrames = 45;

uint32_t packColor(const SDL_Color& c)
{
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

SDL_Color unpackColor(uint32_t c)
{
    return SDL_Color{Uint8(c), Uint8(c >> 8), Uint8(c >> 16), Uint8(c >> 24)};
}

SDL_Vertex vertexOf(const DrawKey::Corner& c)
{
    SDL_Vertex v;
    v.position = SDL_FPoint{c.x, c.y};
    v.color = unpackColor(c.rgba);
    v.tex_coord = SDL_FPoint{c.u, c.v};
    return v;
}
} // namespace

RasterQuad SdlRenderBackend::rasterQuadOf(const DrawItem& item, Handle* h, SDL_Surface* pixels)
{
    RasterQuad q;
    for (int k = 0; k < 4; ++k) {
        q.position[k] = SDL_FPoint{item.key.corner[k].x, item.key.corner[k].y};
        q.texCoord[k] = SDL_FPoint{item.key.corner[k].u, item.key.corner[k].v};
    }
    q.tint = item.color;
    q.blend = item.blend == BlendMode::Additive ? RasterBlend::Additive : RasterBlend::Alpha;
    q.linear = item.texture->getTexParameters().magFilter == TextureFilter::Linear;
    if (h && pixels) {
        if (!h->blocksMade) {
            markVisibleBlocks(pixels, h->visibleBlocks);
            h->uniform = isUniform(pixels, h->uniformTexel);
            h->blocksMade = true;
        }
        q.visibleBlocks = h->visibleBlocks.empty() ? nullptr : h->visibleBlocks.data();
        q.uniformTexel = h->uniform ? &h->uniformTexel : nullptr;
    }
    return q;
}

const VisibleRows* SdlRenderBackend::visibleRowsFor(Handle& h, const DrawItem& item)
{
    // A turned sprite shows the same rectangle frame after frame; a sheet's sprites each their own.
    // Past this many a texture forgets them all and starts again.
    constexpr size_t kMaxRectangles = 1024;
    SDL_Surface* pixels = item.texture ? item.texture->getSurface() : nullptr;
    SDL_Rect texels;
    if (!pixels || !sampledTexels(rasterQuadOf(item, nullptr, nullptr), pixels->w, pixels->h, texels))
        return nullptr;
    // Texel rectangles lie within a texture, whose sides are below 65536.
    const uint64_t key = uint64_t(uint16_t(texels.x)) | uint64_t(uint16_t(texels.y)) << 16 |
                         uint64_t(uint16_t(texels.w)) << 32 | uint64_t(uint16_t(texels.h)) << 48;
    auto found = h.visibleRows.find(key);
    if (found != h.visibleRows.end()) return &found->second;
    if (h.visibleRows.size() >= kMaxRectangles) h.visibleRows.clear();
    VisibleRows& rows = h.visibleRows[key];
    findVisibleRows(pixels, texels, rows);
    return &rows;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : mRenderer(renderer) {}

SdlRenderBackend::~SdlRenderBackend()
{
    releaseAllHandles();
}

void SdlRenderBackend::releaseAllHandles()
{
    for (Texture2D* t : mTextures) {
        if (auto* h = static_cast<Handle*>(t->getBackendHandle(this))) {
            dropDeviceTexture(*h);
            delete h;
        }
        t->dropBackendHandle(this);
    }
    mTextures.clear();
    mStretch.clear();
    // What the last frame drew names handles that are gone.
    mLastItems.clear();
    mHaveLast = false;
    mInvalid = true;
}

void SdlRenderBackend::destroyTextureHandle(Texture2D* texture, void* handle)
{
    auto* h = static_cast<Handle*>(handle);
    if (!h) return;
    dropDeviceTexture(*h);
    mStretch.dropTexture(h->serial);
    delete h;
    mTextures.erase(texture);
}

void SdlRenderBackend::dropDeviceTexture(Handle& h)
{
    if (!h.texture) return;
    SDL_DestroyTexture(h.texture);
    h.texture = nullptr;
    mDeviceBytes -= h.bytes;
    h.bytes = 0;
}

SdlRenderBackend::Handle* SdlRenderBackend::handleFor(Texture2D* texture)
{
    if (!texture || !texture->getSurface()) return nullptr;
    auto* h = static_cast<Handle*>(texture->getBackendHandle(this));
    if (!h) {
        h = new Handle();
        h->serial = mNextSerial++;
        texture->setBackendHandle(this, h);
        mTextures.insert(texture);
    }
    return h;
}

SDL_Texture* SdlRenderBackend::textureFor(Texture2D* texture)
{
    Handle* h = handleFor(texture);
    if (!h || !mRenderer) return nullptr;
    h->lastUsed = mStats.frames;
    if (!h->texture) {
        h->texture = SDL_CreateTextureFromSurface(mRenderer, texture->getSurface());
        if (!h->texture) return nullptr;
        h->bytes = size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
        mDeviceBytes += h->bytes;
        SDL_SetTextureBlendMode(h->texture, SDL_BLENDMODE_BLEND);
        h->version = texture->getVersion() + 1;
    }
    if (h->version != texture->getVersion()) {
        const TexParams& p = texture->getTexParameters();
        SDL_SetTextureScaleMode(h->texture, p.magFilter == TextureFilter::Linear ? SDL_ScaleModeLinear
                                                                                 : SDL_ScaleModeNearest);
        h->version = texture->getVersion();
    }
    return h->texture;
}

void SdlRenderBackend::setFastCopies(bool on)
{
    if (on != mFast) mInvalid = true;
    mFast = on;
}

void SdlRenderBackend::setPartialRedraw(bool on)
{
    if (on != mPartial) mInvalid = true;
    mPartial = on;
}

void SdlRenderBackend::setViewport(const SDL_Rect* pixels)
{
    mHasViewport = pixels != nullptr;
    mViewport = pixels ? *pixels : SDL_Rect{0, 0, 0, 0};
}

void SdlRenderBackend::beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                                  const Color4B& clear)
{
    mFrameSize = frameSize;
    mDesignToPixel = designToPixel;
    mClear = clear;
    SDL_RendererInfo info;
    mSoftware =
        mRenderer && SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    mRasterTarget = mSoftware && mRaster ? softwareTarget() : nullptr;
    if (mRasterTarget && !canRasterOnto(mRasterTarget)) mRasterTarget = nullptr;
    SDL_Surface* target = mSoftware ? softwareTarget() : nullptr;
    mOpaqueReplaces = target && target->format && target->format->Amask == 0;
    mFrame = SDL_Rect{0, 0, std::max(0, int(std::lround(frameSize.width))),
                      std::max(0, int(std::lround(frameSize.height)))};
    mItems.clear();
}

void SdlRenderBackend::drawBatch(const RenderBatch& batch, const Quad* quads)
{
    if (batch.count == 0 || !mRenderer) return;
    DrawItem item;
    if (batch.scissored) {
        Rect r = mDesignToPixel.apply(batch.scissor);
        int x0 = int(std::floor(r.getMinX() + 0.5f)), y0 = int(std::floor(r.getMinY() + 0.5f));
        int x1 = int(std::floor(r.getMaxX() + 0.5f)), y1 = int(std::floor(r.getMaxY() + 0.5f));
        if (x1 <= x0 || y1 <= y0) return; // clipped away entirely
        item.clipped = true;
        item.clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    if (mHasViewport) {
        item.clip = item.clipped ? intersect(item.clip, mViewport) : mViewport;
        item.clipped = true;
        if (item.clip.w <= 0 || item.clip.h <= 0) return;
    }
    Texture2D* texture = batch.texture;
    Handle* h = handleFor(texture);
    if (!h) texture = nullptr; // no pixels: drawn untextured, as it always was
    const int texW = texture ? texture->getPixelsWide() : 0, texH = texture ? texture->getPixelsHigh() : 0;
    const bool linear = !texture || texture->getTexParameters().magFilter == TextureFilter::Linear;
    item.texture = texture;
    item.blend = batch.blend;
    if (h) {
        item.key.texture[0] = uint32_t(h->serial);
        item.key.texture[1] = uint32_t(h->serial >> 32);
        item.key.textureVersion = texture->getVersion();
    }
    const AffineTransform& m = mDesignToPixel;
    for (size_t i = 0; i < batch.count; ++i) {
        const Quad& q = quads[i]; // the renderer hands over the batch's own quads
        SDL_Vertex corner[4];
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = q.v[k];
            corner[k].position.x = m.a * v.pos.x + m.c * v.pos.y + m.tx;
            corner[k].position.y = m.b * v.pos.x + m.d * v.pos.y + m.ty;
            corner[k].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
            corner[k].tex_coord.x = v.u;
            corner[k].tex_coord.y = v.v;
            DrawKey::Corner& c = item.key.corner[k];
            c.x = corner[k].position.x;
            c.y = corner[k].position.y;
            c.rgba = packColor(corner[k].color);
            c.u = v.u;
            c.v = v.v;
        }
        item.kind = DrawKind::Triangles;
        item.hides = false;
        // Repeating textures arrive split into one quad per period (Sprite does it), so their texel
        // rectangles lie inside the texture like any other's.
        if (mFast && quadAsRectangle(corner, texW, texH, item.source, item.target, item.flip)) {
            item.color = corner[0].color;
            if (!texture) {
                item.kind = DrawKind::Fill;
            } else {
                item.kind = DrawKind::Copy;
                if (mPartial) {
                    const SDL_Rect px = snappedPixels(item.target);
                    StretchKey key;
                    key.texture = h->serial;
                    key.source = item.source;
                    key.w = px.w;
                    key.h = px.h;
                    key.flip = item.flip;
                    key.linear = linear;
                    key.color = packColor(item.color);
                    bool opaque = false;
                    SDL_Rect inside{0, 0, 0, 0};
                    // What does not fit the budget is drawn by our rasteriser when it can: that
                    // needs no device copy of the whole sheet.
                    if (mStretch.want(key, &opaque, &inside))
                        item.kind = DrawKind::Stretched;
                    else if (mRasterTarget)
                        item.kind = DrawKind::Raster;
                    // An opaque copy blended normally is drawn as a plain copy: it hides what lies under it.
                    if (item.kind == DrawKind::Stretched && opaque && item.blend == BlendMode::Alpha) {
                        item.hides = true;
                        item.cover = item.clipped ? intersect(px, item.clip) : px;
                        item.cover = intersect(item.cover, mFrame);
                    } else if (item.kind == DrawKind::Stretched && item.blend == BlendMode::Alpha &&
                               mOpaqueReplaces && long(inside.w) * inside.h >= kLeastInnerCover) {
                        // Where its pixels are opaque a blended copy replaces what lay there too, on a
                        // target without alpha (SDL keeps a target's alpha under an opaque pixel).
                        item.hides = true;
                        const SDL_Rect in{px.x + inside.x, px.y + inside.y, inside.w, inside.h};
                        item.cover = intersect(item.clipped ? intersect(in, item.clip) : in, mFrame);
                    }
                }
            }
        }
        // SDL's software triangles are slow and unfiltered; turned quads go through our rasteriser.
        if (item.kind == DrawKind::Triangles && texture && mRasterTarget &&
            isParallelogram(corner, texW, texH)) {
            item.kind = DrawKind::Raster;
            item.color = corner[0].color;
        }
        item.snapped = mSoftware;
        finishItem(item, mFrame);
        // A turned sprite's clear corners change no pixel: its bounds are where its visible texels go,
        // which for one turning about its middle stay put.
        if (item.kind == DrawKind::Raster && !empty(item.bounds)) {
            SDL_Rect visible;
            if (const VisibleRows* rows = visibleRowsFor(*h, item)) {
                if (visibleBounds(rasterQuadOf(item, nullptr, nullptr), texW, texH, *rows, visible))
                    item.bounds = intersect(item.bounds, visible);
            }
        }
        mItems.push_back(item);
    }
}

void SdlRenderBackend::setClip(const SDL_Rect* clip)
{
    SDL_RenderSetClipRect(mRenderer, clip);
}

void SdlRenderBackend::fillClear(const SDL_Rect& r)
{
    // Around the viewport lies the letterbox: black.
    setClip(nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    if (mHasViewport) {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderFillRect(mRenderer, &r);
        ++mDrawCalls;
    }
    const SDL_Rect inside = mHasViewport ? intersect(r, mViewport) : r;
    if (inside.w <= 0 || inside.h <= 0) return;
    SDL_SetRenderDrawColor(mRenderer, mClear.r, mClear.g, mClear.b, mClear.a);
    SDL_RenderFillRect(mRenderer, &inside);
    ++mDrawCalls;
}

void SdlRenderBackend::appendQuad(const SDL_Vertex (&c)[4])
{
    // SDL's software rasteriser crashes on large textured triangles, so big quads
    // (full-screen backgrounds) go down as a grid of pieces at most kMaxPiece pixels
    // a side. Quads are parallelograms, so interpolating the corners is exact.
    constexpr float kMaxPiece = 256.f;
    // Clamped as floats: a NaN or huge edge must not reach the int conversion.
    auto pieces = [](float edge) {
        const float n = std::ceil(edge / kMaxPiece);
        return n >= 1.f ? int(std::min(n, 64.f)) : 1;
    };
    const int nx = pieces(edgeLength(c[0], c[1]));
    const int ny = pieces(edgeLength(c[0], c[3]));
    for (int j = 0; j <= ny; ++j) {
        const float tv = float(j) / float(ny);
        const SDL_Vertex left = lerpVertex(c[0], c[3], tv), right = lerpVertex(c[1], c[2], tv);
        for (int i = 0; i <= nx; ++i)
            mVertices.push_back(lerpVertex(left, right, float(i) / float(nx)));
    }
    const int base = int(mVertices.size()) - (nx + 1) * (ny + 1);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const int bl = base + j * (nx + 1) + i, br = bl + 1, tl = bl + nx + 1, tr = tl + 1;
            mIndices.insert(mIndices.end(), {bl, br, tr, bl, tr, tl});
        }
    }
}

void SdlRenderBackend::flushTriangles()
{
    if (mIndices.empty()) return;
    if (mPendingTexture)
        SDL_SetTextureBlendMode(mPendingTexture, mPendingBlend);
    else
        SDL_SetRenderDrawBlendMode(mRenderer, mPendingBlend);
    SDL_RenderGeometry(mRenderer, mPendingTexture, mVertices.data(), int(mVertices.size()), mIndices.data(),
                       int(mIndices.size()));
    ++mDrawCalls;
    mVertices.clear();
    mIndices.clear();
}

void SdlRenderBackend::drawItem(const DrawItem& item, const SDL_Rect* within)
{
    if (item.bounds.w <= 0 || item.bounds.h <= 0) return;
    SDL_Rect clip;
    const SDL_Rect* clipPtr = nullptr;
    if (within) {
        clip = item.clipped ? intersect(item.clip, *within) : *within;
        if (clip.w <= 0 || clip.h <= 0) return;
        clipPtr = &clip;
    } else if (item.clipped) {
        clip = item.clip;
        clipPtr = &clip;
    }
    const SDL_BlendMode mode = sdlBlend(item.blend);
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    DrawKind kind = item.kind;
    if (kind == DrawKind::Stretched) {
        StretchKey key;
        const SDL_Rect px = snappedPixels(item.target);
        auto* h = static_cast<Handle*>(item.texture->getBackendHandle(this));
        key.texture = h ? h->serial : 0;
        key.source = item.source;
        key.w = px.w;
        key.h = px.h;
        key.flip = item.flip;
        key.linear = item.texture->getTexParameters().magFilter == TextureFilter::Linear;
        key.color = packColor(item.color);
        tex = h ? mStretch.get(mRenderer, key, item.texture->getSurface(), opaque) : nullptr;
        if (!tex) kind = DrawKind::Copy; // out of memory: the plain copy is the next best
    }
    if (kind == DrawKind::Raster) {
        flushTriangles();
        // What SDL has queued lands in the surface first.
        SDL_RenderFlush(mRenderer);
        SDL_Surface* target = softwareTarget();
        SDL_Surface* pixels = item.texture ? item.texture->getSurface() : nullptr;
        if (!target || !pixels || !canRasterOnto(target)) return;
        const RasterQuad q =
            rasterQuadOf(item, static_cast<Handle*>(item.texture->getBackendHandle(this)), pixels);
        const bool lock = SDL_MUSTLOCK(target);
        if (lock && SDL_LockSurface(target) != 0) return;
        rasterQuad(target, clipPtr ? *clipPtr : SDL_Rect{0, 0, target->w, target->h}, pixels, q);
        if (lock) SDL_UnlockSurface(target);
        ++mStats.rastered;
        return;
    }
    if (kind == DrawKind::Copy || kind == DrawKind::Triangles) tex = textureFor(item.texture);
    if (kind == DrawKind::Triangles) {
        // Consecutive triangles with one texture, blend and clip go down in one call.
        static const SDL_Rect kNone{0, 0, 0, 0};
        const SDL_Rect& want = clipPtr ? *clipPtr : kNone;
        SDL_Rect have{0, 0, 0, 0};
        const bool haveClip = SDL_RenderIsClipEnabled(mRenderer) == SDL_TRUE;
        if (haveClip) SDL_RenderGetClipRect(mRenderer, &have);
        if (!mIndices.empty() && (tex != mPendingTexture || mode != mPendingBlend ||
                                  haveClip != (clipPtr != nullptr) || !sameRect(have, want)))
            flushTriangles();
        if (mIndices.empty()) setClip(clipPtr);
        mPendingTexture = tex;
        mPendingBlend = mode;
        SDL_Vertex corner[4];
        for (int k = 0; k < 4; ++k)
            corner[k] = vertexOf(item.key.corner[k]);
        appendQuad(corner);
        ++mStats.triangleQuads;
        return;
    }
    flushTriangles();
    setClip(clipPtr);
    const SDL_Color& c = item.color;
    switch (kind) {
    case DrawKind::Fill:
        SDL_SetRenderDrawBlendMode(mRenderer, mode);
        SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
        if (mSoftware) {
            const SDL_Rect px = snappedPixels(item.target);
            SDL_RenderFillRect(mRenderer, &px);
        } else {
            SDL_RenderFillRectF(mRenderer, &item.target);
        }
        ++mStats.fills;
        break;
    case DrawKind::Copy:
        if (!tex) break;
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        if (mSoftware) {
            // Snapped here: SDL would truncate the float rectangle, shifting it by up to a pixel.
            const SDL_Rect px = snappedPixels(item.target);
            if (item.flip == SDL_FLIP_NONE)
                SDL_RenderCopy(mRenderer, tex, &item.source, &px);
            else
                SDL_RenderCopyEx(mRenderer, tex, &item.source, &px, 0.0, nullptr,
                                 SDL_RendererFlip(item.flip));
        } else if (item.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(mRenderer, tex, &item.source, &item.target);
        } else {
            SDL_RenderCopyExF(mRenderer, tex, &item.source, &item.target, 0.0, nullptr,
                              SDL_RendererFlip(item.flip));
        }
        // The device texture is shared with the triangles, which want no modulation.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        ++mStats.copies;
        break;
    case DrawKind::Stretched: {
        // The tint is in the pixels already. A fully opaque copy blended is a plain copy, which
        // SDL does far faster.
        const bool plain = opaque && item.blend == BlendMode::Alpha;
        const SDL_Rect px = snappedPixels(item.target);
        ++mStats.stretched;
        if ((plain || item.blend == BlendMode::Alpha) && copyRows(tex, px, clipPtr, !plain)) return;
        SDL_SetTextureBlendMode(tex, plain ? SDL_BLENDMODE_NONE : mode);
        SDL_RenderCopy(mRenderer, tex, nullptr, &px);
        break;
    }
    case DrawKind::Triangles:
    case DrawKind::Raster:
        break;
    }
    ++mDrawCalls;
}

void SdlRenderBackend::drawAll(const SDL_Rect* within, size_t first)
{
    for (size_t i = first; i < mItems.size(); ++i) {
        const DrawItem& item = mItems[i];
        if (within && !SDL_HasIntersection(&item.bounds, within)) continue;
        drawItem(item, within);
    }
    flushTriangles();
}

void SdlRenderBackend::redrawPart(const SDL_Rect& damaged)
{
    // Where an opaque copy covers part of the rectangle, drawing there starts with it: what lies
    // under it is never seen. Cutting the rectangle clips quads anew, so only where every quad
    // it touches is clip-safe.
    bool cuttable = true;
    for (const DrawItem& item : mItems)
        if (!item.clipSafe && SDL_HasIntersection(&item.bounds, &damaged)) {
            cuttable = false;
            break;
        }
    struct Piece {
        SDL_Rect r;
        size_t end; ///< quads from here on were looked at as covers
    };
    constexpr size_t kMaxPieces = 24;
    std::vector<Piece> todo{{damaged, mItems.size()}};
    size_t pieces = 0;
    while (!todo.empty()) {
        const Piece p = todo.back();
        todo.pop_back();
        size_t j = p.end;
        if (cuttable && pieces + todo.size() + 4 < kMaxPieces)
            while (j > 0 && !(mItems[j - 1].hides && SDL_HasIntersection(&mItems[j - 1].cover, &p.r)))
                --j;
        else
            j = 0;
        ++pieces;
        if (j == 0) {
            fillClear(p.r);
            drawAll(&p.r, 0);
            continue;
        }
        const size_t cover = j - 1;
        const SDL_Rect hidden = intersect(p.r, mItems[cover].cover);
        drawAll(&hidden, cover);
        // The rest of the piece: up to four rectangles around the covered one.
        const SDL_Rect& r = p.r;
        const SDL_Rect parts[4] = {
            {r.x, r.y, r.w, hidden.y - r.y},                                            // above
            {r.x, hidden.y + hidden.h, r.w, r.y + r.h - hidden.y - hidden.h},           // below
            {r.x, hidden.y, hidden.x - r.x, hidden.h},                                  // left
            {hidden.x + hidden.w, hidden.y, r.x + r.w - hidden.x - hidden.w, hidden.h}, // right
        };
        for (const SDL_Rect& part : parts)
            if (part.w > 0 && part.h > 0) todo.push_back({part, cover});
    }
}

void SdlRenderBackend::endFrame()
{
    if (!mRenderer) return;
    ++mStats.frames;
    mDrawCalls = 0;
    const bool sameTarget = mHaveLast && !mInvalid && sameRect(mFrame, mLastFrame) &&
                            std::memcmp(&mClear, &mLastClear, sizeof(Color4B)) == 0 &&
                            mHasViewport == mLastHasViewport &&
                            (!mHasViewport || sameRect(mViewport, mLastViewport));
    bool full = !sameTarget;
    std::vector<SDL_Rect> damage;
    if (!full) {
        if (mPartial) {
            damage = findDamage(mLastItems, mItems, mFrame);
            long long pixels = 0;
            for (const SDL_Rect& r : damage)
                pixels += (long long)r.w * r.h;
            // Most of the frame changed: one whole redraw is cheaper than clipped pieces.
            if (pixels * 10 > (long long)mFrame.w * mFrame.h * 7) full = true;
        } else if (!sameFrame(mLastItems, mItems)) {
            full = true;
        }
    }
    if (!full && damage.empty()) {
        ++mStats.unchanged;
    } else if (full) {
        fillClear(mFrame);
        drawAll(nullptr, 0);
        ++mStats.full;
        mStats.redrawnPixels += double(mFrame.w) * mFrame.h;
    } else {
        for (const SDL_Rect& r : damage) {
            redrawPart(r);
            mStats.redrawnPixels += double(r.w) * r.h;
        }
        ++mStats.partial;
    }
    if (full || !damage.empty()) {
        setClip(nullptr);
        if (mPresent) SDL_RenderPresent(mRenderer);
    }
    mLastItems.swap(mItems);
    mItems.clear();
    mLastFrame = mFrame;
    mLastClear = mClear;
    mLastHasViewport = mHasViewport;
    mLastViewport = mViewport;
    mHaveLast = true;
    mInvalid = false;
    mStretch.endFrame();
    if (mSoftware && mStats.frames % kDeviceSweepFrames == 0) dropIdleDeviceTextures();
}

bool SdlRenderBackend::copyRows(SDL_Texture* texture, const SDL_Rect& at, const SDL_Rect* clip, bool blend)
{
    // SDL copies and blends pixel by pixel; where the target's pixels are laid out as the texture's
    // (red, green, blue from the third byte down) a row is copied at once, or blended four pixels at
    // a time as SDL blends onto a target without alpha (the window's).
    SDL_Surface* target = mSoftware ? softwareTarget() : nullptr;
    const SDL_PixelFormat* f = target ? target->format : nullptr;
    if (!f || f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u ||
        f->Bmask != 0x000000FFu || (f->Amask != 0 && (blend || f->Amask != 0xFF000000u)))
        return false;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        w != at.w || h != at.h)
        return false;
    SDL_Rect area = intersect(at, SDL_Rect{0, 0, target->w, target->h});
    if (clip) area = intersect(area, *clip);
    if (empty(area)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    // On the software renderer a streaming texture's pixels are its surface's, there to be read.
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    // What SDL has queued lands in the surface first.
    SDL_RenderFlush(mRenderer);
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* to =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch) +
            area.x;
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                             size_t(y - at.y) * pitch) +
                           (area.x - at.x);
        if (blend)
            blendRowOver(to, from, area.w);
        else
            std::memcpy(to, from, size_t(area.w) * 4);
    }
    if (lock) SDL_UnlockSurface(target);
    SDL_UnlockTexture(texture);
    return true;
}

SDL_Surface* SdlRenderBackend::softwareTarget()
{
    // SDL's software renderer on a window draws into the window's surface.
    SDL_Window* window = mRenderer ? SDL_RenderGetWindow(mRenderer) : nullptr;
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

void SdlRenderBackend::setRaster(bool on)
{
    if (on != mRaster) mInvalid = true;
    mRaster = on;
}

void SdlRenderBackend::dropIdleDeviceTextures()
{
    // On the software renderer a device texture is a second copy of the texture's pixels in memory.
    for (Texture2D* t : mTextures) {
        auto* h = static_cast<Handle*>(t->getBackendHandle(this));
        if (h && h->texture && h->lastUsed + kDeviceMaxAge < mStats.frames) dropDeviceTexture(*h);
    }
}

// --- software ---------------------------------------------------------------

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height, Uint32 format)
    : SdlRenderBackend(nullptr), mFormat(format)
{
    mPresent = false;
    resize(std::max(1, width), std::max(1, height));
}

SoftwareRenderBackend::~SoftwareRenderBackend()
{
    releaseAllHandles();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    mRenderer = nullptr;
}

void SoftwareRenderBackend::resize(int width, int height)
{
    if (mSurface && mSurface->w == width && mSurface->h == height) return;
    // Device textures belong to the renderer being replaced.
    releaseAllHandles();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, mFormat);
    mRenderer = mSurface ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
}

void SoftwareRenderBackend::beginFrame(const Size& frameSize, const AffineTransform& designToPixel,
                                       const Color4B& clear)
{
    int w = std::max(1, int(std::lround(frameSize.width))),
        h = std::max(1, int(std::lround(frameSize.height)));
    resize(w, h);
    SdlRenderBackend::beginFrame(frameSize, designToPixel, clear);
}

SDL_Surface* SoftwareRenderBackend::softwareTarget()
{
    return mSurface;
}

void SoftwareRenderBackend::endFrame()
{
    if (!mRenderer) return;
    SdlRenderBackend::endFrame();
    // SDL queues draw commands; presenting runs them into the surface.
    SDL_RenderPresent(mRenderer);
}

Color4B SoftwareRenderBackend::getPixel(int x, int y) const
{
    if (!mSurface || x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h) return Color4B(0, 0, 0, 0);
    uint32_t p;
    std::memcpy(&p, static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, mSurface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

bool SoftwareRenderBackend::savePNG(const std::string& path) const
{
    return mSurface && IMG_SavePNG(mSurface, path.c_str()) == 0;
}

} // namespace engine
