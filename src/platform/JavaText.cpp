/*
 * Converts text between UTF-8 and UTF-16 in both directions. FromUtf8 decodes bytes into code
 * points and hands the non-ASCII ones to PutUtf16; ToUtf8 joins surrogate pairs and hands code
 * points to PutUtf8. Both helpers encode whatever they are given without checking it, so the two
 * loops must weed out lone surrogates and out-of-range values first. Malformed input never stops a
 * conversion: U+FFFD takes its place and the loop goes on.
 */
#include "platform/JavaText.h"

#include <cstdint>

namespace {

const char32_t kReplacement = 0xFFFD;

void PutUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void PutUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string JavaText::FromUtf8(const std::string& text)
{
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = static_cast<uint8_t>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // Lead byte: the length, its payload, and the range of the first
        // continuation byte (which rules out overlong forms, surrogates and
        // anything above U+10FFFF).
        size_t length = 0;
        char32_t c = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            c = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            c = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            c = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or F5 and above cannot start a sequence.
            PutUtf16(out, kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < length && i + j < n; ++j) {
            const uint8_t b = static_cast<uint8_t>(text[i + j]);
            // The narrowed range holds for the second byte only: E0 80 stops at j = 1, as 0x80 is
            // below 0xA0.
            if (b < (j == 1 ? lo : 0x80) || b > (j == 1 ? hi : 0xBF)) break;
            c = (c << 6) | (b & 0x3F);
        }
        if (j < length) {
            // The maximal valid start of a sequence counts as one bad character.
            PutUtf16(out, kReplacement);
            // Skips the lead and the accepted bytes only; the byte that broke the sequence is read
            // again as a start, so E2 82 41 gives U+FFFD, then "A".
            i += j;
            continue;
        }
        PutUtf16(out, c);
        i += length;
    }
    return out;
}

std::string JavaText::ToUtf8(const char16_t* units, size_t count)
{
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            PutUtf8(out, kReplacement);
        } else {
            PutUtf8(out, u);
        }
    }
    return out;
}
