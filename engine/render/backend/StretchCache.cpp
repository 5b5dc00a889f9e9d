/*
 * Keeps scaled, mirrored and tinted copies of texture rectangles as SDL textures, looked up by
 * StretchKey. While a frame is recorded, want admits a key and stamps its entry with the current
 * frame, without making pixels; get makes the texture when it is first drawn and hands out the
 * same one afterwards. endFrame, called once a frame after drawing, drops entries by those stamps
 * and moves the frame counter on. The cache owns its textures, and removal goes through erase,
 * which keeps the byte and texture totals right; this must happen while the renderer still exists.
 */
#include "engine/render/backend/StretchCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {
// Frames a stretched copy drawn in two frames or more survives without being drawn (two seconds).
constexpr uint64_t kMaxAge = 90;

// Works in place on 32-bit pixels. Rows are stepped by pitch but only w * 4 bytes are moved, so
// row padding is left alone. With an odd height the middle row stays where it is.
void mirror(SDL_Surface* s, int flip)
{
    auto* base = static_cast<uint8_t*>(s->pixels);
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    if (flip & SDL_FLIP_VERTICAL) {
        std::vector<uint8_t> tmp(size_t(s->w) * 4);
        for (int y = 0; y < s->h / 2; ++y) {
            uint8_t* a = base + y * s->pitch;
            uint8_t* b = base + (s->h - 1 - y) * s->pitch;
            std::memcpy(tmp.data(), a, tmp.size());
            std::memcpy(a, b, tmp.size());
            std::memcpy(b, tmp.data(), tmp.size());
        }
    }
}

// As SDL modulates a blit: each channel times the tint, divided by 255 and rounded down.
void tint(SDL_Surface* s, uint32_t rgba)
{
    if (rgba == 0xFFFFFFFFu) return;
    const uint32_t m[4] = {rgba & 255, (rgba >> 8) & 255, (rgba >> 16) & 255, rgba >> 24};
    const SDL_PixelFormat* f = s->format;
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 c[4];
            SDL_GetRGBA(row[x], f, &c[0], &c[1], &c[2], &c[3]);
            // For example, a channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100. The
            // product is formed in 32 bits, so it cannot overflow the byte before the division.
            for (int k = 0; k < 4; ++k)
                c[k] = Uint8(c[k] * m[k] / 255);
            row[x] = SDL_MapRGBA(f, c[0], c[1], c[2], c[3]);
        }
    }
}

/// The largest rectangle of pixels that are all opaque: for each row, the columns' runs of opaque
/// pixels ending there are bars, and the largest rectangle under them is found with a stack.
SDL_Rect largestOpaqueRectangle(const SDL_Surface* s)
{
    const uint32_t mask = s->format->Amask;
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    // The heights carry over from row to row, while the stack holds columns of rising height and
    // starts afresh on each row. With heights 2, 3, 1: at column 2 the bar of 3 is popped with
    // width 1 (area 3), then the bar of 2 with width 2 (area 4), and at the end the bar of 1 with
    // width 3 (area 3). The best is 2 by 2, starting at column 0.
    std::vector<int> height(size_t(s->w) + 1, 0), stack;
    SDL_Rect best{0, 0, 0, 0};
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            height[size_t(x)] = (row[x] & mask) == mask ? height[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= s->w; ++x) {
            // The bar past the last column is 0, which empties the stack.
            while (!stack.empty() && height[size_t(stack.back())] >= height[size_t(x)]) {
                const int h = height[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if ((long)h * (x - left) > (long)best.w * best.h)
                    best = SDL_Rect{left, y - h + 1, x - left, h};
            }
            stack.push_back(x);
        }
    }
    return best;
}

bool allOpaque(const SDL_Surface* s)
{
    const uint32_t mask = s->format->Amask;
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}
} // namespace

size_t StretchCache::Hash::operator()(const StretchKey& k) const
{
    // Covers the same fields as StretchKey's operator==, so equal keys hash alike. The filter
    // takes bit 8, clear of the flip bits 1 and 2.
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.w, k.h, k.flip | (k.linear ? 8 : 0),
                  int(k.color)}) {
        h ^= uint32_t(v);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    return size_t(h);
}

bool StretchCache::want(const StretchKey& key, bool* opaque, SDL_Rect* inside)
{
    // Cleared before the early returns, so a refused key never leaves old values with the caller.
    if (opaque) *opaque = false;
    if (inside) *inside = SDL_Rect{0, 0, 0, 0};
    if (key.w <= 0 || key.h <= 0 || long(key.w) * key.h > kMaxPixels) return false;
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        // Only a new key is held to the budget; a known one is accepted even when the cache is
        // full. mBytes counts textures already made, so several new keys of one frame can pass
        // together and exceed it until endFrame trims.
        if (mBytes + size_t(key.w) * key.h * 4 > mBudget) return false;
        it = mEntries.emplace(key, Entry()).first;
    }
    touch(it->second);
    if (opaque) *opaque = it->second.texture && it->second.opaque;
    if (inside && it->second.texture) *inside = it->second.inside;
    return true;
}

void StretchCache::touch(Entry& e)
{
    // Repeated draws within one frame count once. mFrame starts at 2 and a new entry's lastFrame
    // is 0, so the first touch always registers.
    if (e.lastFrame == mFrame) return;
    e.lastFrame = mFrame;
    if (e.frames < 2) ++e.frames;
}

SDL_Texture* StretchCache::get(SDL_Renderer* renderer, const StretchKey& key, SDL_Surface* pixels,
                               bool& opaque)
{
    // Creates the entry if want was not called, with no budget check. When making the texture
    // fails the entry stays without one, so a later call tries again, and `opaque` is left
    // unwritten.
    Entry& e = mEntries[key];
    touch(e);
    if (e.texture) {
        opaque = e.opaque;
        return e.texture;
    }
    if (!renderer || !pixels || key.w <= 0 || key.h <= 0) return nullptr;
    // The texel rectangle in SDL's own intermediate format, then stretched as SDL's software
    // renderer stretches a scaled copy (nearest, or bilinear from that format).
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormat(0, key.source.w, key.source.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = part ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STREAMING, key.w, key.h)
                                : nullptr;
    SDL_Surface* target = nullptr;
    bool ok = texture && SDL_LockTextureToSurface(texture, nullptr, &target) == 0;
    if (ok) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(pixels, &mode);
        // With blending on, the blit would mix translucent texels with the empty surface instead
        // of copying them with their alpha. The caller's mode is put back whether or not the blit
        // succeeds.
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
        SDL_Rect source = key.source;
        ok = SDL_BlitSurface(pixels, &source, part, nullptr) == 0;
        SDL_SetSurfaceBlendMode(pixels, mode);
        if (ok)
            ok = (key.linear ? SDL_SoftStretchLinear(part, nullptr, target, nullptr)
                             : SDL_SoftStretch(part, nullptr, target, nullptr)) == 0;
        if (ok) {
            mirror(target, key.flip);
            // Comes before the opacity tests because the tint scales alpha too: at tint alpha 128
            // an opaque pixel ends at 128 and no longer counts as opaque.
            tint(target, key.color);
            e.opaque = allOpaque(target);
            e.inside = e.opaque ? SDL_Rect{0, 0, key.w, key.h} : largestOpaqueRectangle(target);
        }
        SDL_UnlockTexture(texture);
    }
    if (part) SDL_FreeSurface(part);
    if (!ok) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    e.texture = texture;
    e.bytes = size_t(key.w) * key.h * 4;
    mBytes += e.bytes;
    ++mTextures;
    opaque = e.opaque;
    return texture;
}

// Invalidates the iterator passed in, so the loops here take the next one first.
void StretchCache::erase(std::unordered_map<StretchKey, Entry, Hash>::iterator it)
{
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        mBytes -= it->second.bytes;
        --mTextures;
    }
    mEntries.erase(it);
}

void StretchCache::endFrame()
{
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        // A copy used only in frame 10 survives the end of 10 and goes at the end of 11; use in 11
        // would raise its count to 2. A copy with that count, last used in frame 10, goes at the
        // end of frame 101, since 10 + 90 < 101.
        const Entry& e = it->second;
        // A copy drawn in one frame only (a particle growing every frame) goes at once; others
        // outlive a while off screen.
        const bool stale = e.frames < 2 ? e.lastFrame < mFrame : e.lastFrame + kMaxAge < mFrame;
        auto next = std::next(it);
        if (stale) erase(it);
        it = next;
    }
    if (mBytes > mBudget) {
        // Copies used in this frame are not candidates, so the total can stay above the budget
        // when one frame needs that much.
        std::vector<std::pair<uint64_t, StretchKey>> old;
        for (const auto& kv : mEntries)
            if (kv.second.texture && kv.second.lastFrame < mFrame)
                old.emplace_back(kv.second.lastFrame, kv.first);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& o : old) {
            if (mBytes <= mBudget) break;
            erase(mEntries.find(o.second));
        }
    }
    // Last, because the tests above compare stamps with the frame just drawn.
    ++mFrame;
}

void StretchCache::dropTexture(uint64_t serial)
{
    // One texture can have many entries, differing in rectangle, size, flip, filter or colour, so
    // the whole map is searched.
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        auto next = std::next(it);
        if (it->first.texture == serial) erase(it);
        it = next;
    }
}

void StretchCache::clear()
{
    // Goes through erase rather than clearing the map directly, which would leak the textures and
    // leave the totals wrong.
    while (!mEntries.empty())
        erase(mEntries.begin());
}

} // namespace engine
