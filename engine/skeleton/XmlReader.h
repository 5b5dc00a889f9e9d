#pragma once
// Readers for skeleton.xml and texture.xml (the format is in FORMAT.md).
// Malformed or truncated documents are rejected; bad pieces inside a sound
// document (a bone with a missing or looping parent, a slot on a missing bone,
// a timeline naming a missing bone or slot) are skipped.
#include <cstddef>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace skeleton {

/// Fills `out` and returns true, or returns false (with a reason) and leaves `out` unspecified.
bool parseSkeletonXml(const void* bytes, size_t size, SkeletonData& out, std::string* error = nullptr);
bool parseTextureAtlasXml(const void* bytes, size_t size, TextureAtlasData& out,
                          std::string* error = nullptr);

/// "RRGGBBAA" or "RRGGBB" hex; anything else gives opaque white.
ColorTransform parseColor(const char* text);
TweenType parseTween(const char* text);

} // namespace skeleton
