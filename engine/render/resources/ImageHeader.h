#pragma once
// The size an encoded image claims, read from its header alone, so an image can be refused before
// its pixels cost any memory.
#include <cstddef>

namespace engine {

enum class ImageKind { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageKind kind = ImageKind::Unknown;
    int width = 0;
    int height = 0;
};

/// PNG (signature and IHDR) or JPEG (the first start-of-frame marker); false, with kind Unknown or
/// the size 0, when the bytes are neither or the header is cut short.
bool readImageHeader(const unsigned char* bytes, size_t size, ImageHeader& out);

} // namespace engine
