#pragma once
// A frame as the SDL backend draws it: every quad resolved to pixels and
// classified (a copy of a texel rectangle, a solid fill, or triangles), with
// the pixels it may touch. The records of two frames compare quad by quad, so
// the backend can skip a frame that did not change, or redraw only where it did.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/backend/Renderer.h"

namespace engine {

class Texture2D;

enum class DrawKind : uint8_t {
    Triangles, ///< SDL_RenderGeometry
    Copy,      ///< SDL_RenderCopy(Ex)F of a texel rectangle onto a float rectangle
    Stretched, ///< the texel rectangle stretched once to its pixel size, copied 1:1
    Fill,      ///< SDL_RenderFillRectF
    Raster,    ///< a textured parallelogram drawn by our own rasteriser (software targets)
};

/// Everything that decides a quad's pixels, in 4-byte fields only, so that two compare bytewise.
struct DrawKey {
    uint32_t texture[2] = {0, 0}; ///< serial of the backend's texture handle; 0: untextured
    uint32_t textureVersion = 0;
    uint32_t state = 0;   ///< kind, blend mode, whether clipped
    int32_t clip[4] = {}; ///< the clip rectangle in pixels, when clipped
    struct Corner {
        float x = 0, y = 0; ///< pixels, y down
        uint32_t rgba = 0;
        float u = 0, v = 0;
    } corner[4];
    bool operator==(const DrawKey& o) const;
    bool operator!=(const DrawKey& o) const { return !(*this == o); }
};

struct DrawItem {
    DrawKey key;
    uint64_t hash = 0;
    SDL_Rect bounds{0, 0, 0, 0}; ///< every pixel it may touch (clip included); empty: draws nothing
    bool clipSafe = true;        ///< drawn under a clip rectangle, its pixels inside stay the same
    /// Overwrites every pixel of `cover` whatever lay there: what was drawn before it there is hidden.
    bool hides = false;
    SDL_Rect cover{0, 0, 0, 0};
    DrawKind kind = DrawKind::Triangles;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};    ///< pixels, when clipped
    Texture2D* texture = nullptr; ///< valid only while the frame it was recorded in is drawn
    SDL_Rect source{0, 0, 0, 0};  ///< texels (copies)
    SDL_FRect target{0, 0, 0, 0}; ///< pixels (copies and fills)
    int flip = SDL_FLIP_NONE;     ///< SDL_RendererFlip bits (copies)
    SDL_Color color{0, 0, 0, 0};  ///< copies and fills
    /// Copies and fills land on whole pixels (SDL's software renderer): their key holds those pixels,
    /// so one that moves by less than a pixel is the same quad.
    bool snapped = false;
};

/// The rectangle copy that draws a quad (corners bl, br, tr, tl in pixels, y down), when it is
/// axis-aligned, of one colour, and its texture coordinates map whole texels onto it, mirrored at
/// most. texW/texH 0: untextured (a fill; the texture coordinates do not matter).
bool quadAsRectangle(const SDL_Vertex (&corners)[4], int texW, int texH, SDL_Rect& source, SDL_FRect& target,
                     int& flip);

/// Whether the corners (pixels) form a rectangle with sides along the axes.
bool isAxisAligned(const SDL_Vertex (&corners)[4]);

/// The pixels whose centres lie inside a float rectangle: where an exact rasteriser (GL) draws it,
/// and where copies and fills go on SDL's software renderer, which would truncate each field.
SDL_Rect snappedPixels(const SDL_FRect& r);

/// Fills item.bounds and item.hash from the rest of the item.
void finishItem(DrawItem& item, const SDL_Rect& frame);

/// True when both frames draw the same quads in the same order.
bool sameFrame(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now);

/// Rectangles (pixels, inside frame) that cover every pixel whose covering quads differ between
/// two frames, grown so that each quad of `now` that is not clip-safe lies wholly inside or wholly
/// outside each of them. Redrawing `now` inside them over the picture of `before` gives the picture
/// of `now`. Empty when nothing changed. At most maxRects rectangles.
std::vector<SDL_Rect> findDamage(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now,
                                 const SDL_Rect& frame, size_t maxRects = 16);

} // namespace engine
