#pragma once
// Our own rasteriser for turned (or skewed) textured quads on a 32-bit surface,
// for SDL's software renderer: its triangles cost some 13 ns a pixel and filter
// nothing, and a title with large turning sprites spends most of its frame there.
// It draws what a GL renderer draws for the two triangles: every pixel whose
// centre lies in the parallelogram, showing the texture there (nearest or
// bilinear as the texture asks), tinted and blended as SDL blends. Each pixel
// depends on its own position only, so a quad drawn under any clip rectangle
// gives the same pixels inside it as drawn whole.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

enum class RasterBlend : uint8_t { Alpha, Additive };

struct RasterQuad {
    /// Corners bl, br, tr, tl in pixels (y down) and texture coordinates (0..1). The quad must be a
    /// parallelogram (see isParallelogram): the fourth corner follows from the other three.
    SDL_FPoint position[4];
    SDL_FPoint texCoord[4];
    SDL_Color tint{255, 255, 255, 255};
    RasterBlend blend = RasterBlend::Alpha;
    bool linear = true;
    /// Optional, from markVisibleBlocks for this texture: lets clear stretches be skipped quickly.
    const uint8_t* visibleBlocks = nullptr;
    /// Optional, from isUniform for this texture: every sample is this texel whatever the filter, so
    /// the quad is drawn in one colour without sampling.
    const uint32_t* uniformTexel = nullptr;
};

/// One byte per 8x8 block of texels (rows of (w + 7) / 8): non-zero when a texel of the block, or of
/// the row and column after it, has some alpha. A texel pair a bilinear sample reads from a block
/// marked zero is wholly clear.
void markVisibleBlocks(const SDL_Surface* texture, std::vector<uint8_t>& blocks);

/// Whether every texel of an RGBA32 texture has the same value, and that value (as stored).
bool isUniform(const SDL_Surface* texture, uint32_t& texel);

/// Where a rectangle of a texture holds visible texels: for each of its rows, the first and last
/// column with some alpha (first > last: none).
struct VisibleRows {
    SDL_Rect texels{0, 0, 0, 0};
    std::vector<int> first, last;
    /// The convex hull (texel coordinates) of where samples read those texels: a quad maps it to
    /// the outline of what it can touch.
    std::vector<SDL_FPoint> hull;
};
void findVisibleRows(const SDL_Surface* texture, const SDL_Rect& texels, VisibleRows& rows);

/// The texels a sample of the quad may read: the box of its texture coordinates with a texel to
/// spare, within the texture. False when the coordinates reach beyond the texture (where samples
/// clamp to its edge) or are not finite.
bool sampledTexels(const RasterQuad& q, int texW, int texH, SDL_Rect& texels);

/// The pixels a quad can touch, given where its texture holds visible texels (rows found for a
/// rectangle holding sampledTexels(q)): the box around where the quad puts them; empty when none
/// is visible. False when it cannot say (the rows hold too little, the quad is degenerate).
bool visibleBounds(const RasterQuad& q, int texW, int texH, const VisibleRows& rows, SDL_Rect& bounds);

/// Whether the corners and their texture coordinates form parallelograms (to a small fraction of
/// a pixel and of a texel), and all four corners have one colour: what rasterQuad can draw.
bool isParallelogram(const SDL_Vertex (&corners)[4], int texW, int texH);

/// Whether rasterQuad can draw onto this surface: 32 bits a pixel.
bool canRasterOnto(const SDL_Surface* target);

/// Draws the quad's texture (an RGBA32 surface) onto the target inside `clip` (pixels; it is
/// intersected with the target). Returns the pixels drawn.
long rasterQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture,
                const RasterQuad& quad);

} // namespace engine
