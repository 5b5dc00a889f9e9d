#pragma once
// Rows of a stretched copy blended onto the software window's surface (32-bit pixels, red, green,
// blue from the third byte down, no alpha), as SDL's software renderer blends them there: each
// channel s * a / 256 + d * (255 - a) / 256, each part rounded down; a clear source pixel leaves
// the target as it was and an opaque one replaces it. SDL does it a pixel at a time; four at once
// here, to the same colours. The target's fourth byte is left undefined.
#include <cstdint>

namespace engine {

/// Blends `count` source pixels (ARGB8888: alpha in the top byte) over as many target pixels.
void blendRowOver(uint32_t* target, const uint32_t* source, int count);

} // namespace engine
