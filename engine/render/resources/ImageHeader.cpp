/*
 * Finds an image's kind and size from its first bytes without decoding pixels. readImageHeader
 * tries PNG, then JPEG; each reader sets the kind as soon as the signature matches, so a false
 * result with a known kind means a damaged or cut header.
 */
#include "engine/render/resources/ImageHeader.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {
uint32_t be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
unsigned be16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | unsigned(p[1]);
}

bool readPng(const unsigned char* b, size_t n, ImageHeader& out)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 8 || std::memcmp(b, kSignature, 8) != 0) return false;
    out.kind = ImageKind::Png;
    // The first chunk must be IHDR: length 13, then width and height.
    if (n < 24 || be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    // 8 bytes of signature, 4 of length and 4 of type put the width at 16 and the height at 20.
    // The upper bound keeps both within an int.
    const uint32_t w = be32(b + 16), h = be32(b + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    out.width = int(w);
    out.height = int(h);
    return true;
}

bool isStartOfFrame(unsigned marker)
{
    // C0-CF are frames, except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpeg(const unsigned char* b, size_t n, ImageHeader& out)
{
    if (n < 3 || b[0] != 0xFF || b[1] != 0xD8) return false;
    out.kind = ImageKind::Jpeg;
    size_t at = 2;
    while (at < n) {
        if (b[at] != 0xFF) return false;
        while (at < n && b[at] == 0xFF) // fill bytes
            ++at;
        if (at >= n) return false;
        // Reads the marker and leaves the position just past it, on the length field if the marker
        // has one.
        const unsigned marker = b[++at - 1];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return false; // end, or scan data before any frame
        if (at + 2 > n) return false;
        const unsigned length = be16(b + at);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            // Length (2), precision (1), height (2) and width (2) make the 7 bytes needed.
            if (at + 7 > n) return false;
            out.height = int(be16(b + at + 3));
            out.width = int(be16(b + at + 5));
            return out.width > 0 && out.height > 0;
        }
        // The length counts its own two bytes: from 4 with length 16, the next marker starts at
        // 20. Lengths below 2 were refused above, so the loop moves forward.
        at += length;
    }
    return false;
}
} // namespace

bool readImageHeader(const unsigned char* bytes, size_t size, ImageHeader& out)
{
    out = ImageHeader();
    if (!bytes) return false;
    if (readPng(bytes, size, out)) return true;
    if (out.kind != ImageKind::Unknown) return false;
    return readJpeg(bytes, size, out);
}

} // namespace engine
