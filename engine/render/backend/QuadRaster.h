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
};

/// One byte per 8x8 block of texels (rows of (w + 7) / 8): non-zero when a texel of the block, or of
/// the row and column after it, has some alpha. A texel pair a bilinear sample reads from a block
/// marked zero is wholly clear.
void markVisibleBlocks(const SDL_Surface* texture, std::vector<uint8_t>& blocks);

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
