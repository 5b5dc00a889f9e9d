#pragma once
// Texture rectangles stretched (and mirrored, and tinted) once to the pixel size
// and colour they are drawn at, for SDL's software renderer: copying one 1:1
// without modulation is much quicker than a scaled, tinted blit, and gives the
// same pixels however it is clipped, which redrawing part of a frame relies on.
// Bounded in bytes; what frames stop drawing ages out.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

struct StretchKey {
    uint64_t texture = 0;        ///< serial of the backend's texture handle
    SDL_Rect source{0, 0, 0, 0}; ///< texels
    int w = 0, h = 0;            ///< pixels
    int flip = 0;                ///< SDL_RendererFlip bits
    bool linear = true;
    uint32_t color = 0xFFFFFFFFu; ///< r | g << 8 | b << 16 | a << 24, multiplied in after stretching
    bool operator==(const StretchKey& o) const
    {
        return texture == o.texture && source.x == o.source.x && source.y == o.source.y &&
               source.w == o.source.w && source.h == o.source.h && w == o.w && h == o.h && flip == o.flip &&
               linear == o.linear && color == o.color;
    }
};

class StretchCache {
public:
    static constexpr size_t kDefaultBudget = size_t(16) << 20;
    /// One stretched copy is at most this many pixels (a frame of 2048x1152).
    static constexpr long kMaxPixels = 2048L * 1152L;

    explicit StretchCache(size_t budgetBytes = kDefaultBudget) : mBudget(budgetBytes) {}
    ~StretchCache() { clear(); }
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    /// Whether to draw this rectangle stretched in the frame being recorded: it is cached, or it
    /// fits the budget. Marks it used in this frame. `opaque`: made already, and every pixel opaque.
    /// `inside`: made already, the largest rectangle of its pixels that are all opaque (empty: none).
    bool want(const StretchKey& key, bool* opaque = nullptr, SDL_Rect* inside = nullptr);
    /// The stretched texture, made now when missing, and whether all its pixels are opaque.
    /// Null when it cannot be made. `pixels` is the texture's RGBA surface.
    SDL_Texture* get(SDL_Renderer* renderer, const StretchKey& key, SDL_Surface* pixels, bool& opaque);
    /// After each frame: drops what has not been drawn for a while, then the oldest beyond the budget.
    void endFrame();
    /// The texture with this handle serial is gone.
    void dropTexture(uint64_t serial);
    void clear();

    void setBudget(size_t bytes) { mBudget = bytes; }
    size_t bytes() const { return mBytes; }
    size_t count() const { return mTextures; }

private:
    struct Hash {
        size_t operator()(const StretchKey& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr; ///< null until first drawn
        bool opaque = false;
        SDL_Rect inside{0, 0, 0, 0}; ///< the largest rectangle of opaque pixels
        uint64_t lastFrame = 0;
        uint32_t frames = 0; ///< frames it was used in, up to 2
        size_t bytes = 0;
    };
    void erase(std::unordered_map<StretchKey, Entry, Hash>::iterator it);
    void touch(Entry& e);

    std::unordered_map<StretchKey, Entry, Hash> mEntries;
    uint64_t mFrame = 2;
    size_t mBytes = 0, mTextures = 0, mBudget;
};

} // namespace engine
