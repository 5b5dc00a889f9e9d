// Bitmap-font descriptions come from resource files: parsing must survive any
// bytes, and laying text out with what was parsed must stay bounded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/render/resources/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::BMFontData d;
    if (!engine::parseBMFont(reinterpret_cast<const char*>(data), size, d)) return 0;
    if (d.pages.empty() || d.lineHeight < 0) __builtin_trap();
    // Measure a few glyph runs the way a label would.
    std::u32string text =
        engine::text::decodeUtf8(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    auto measure = [&](const std::u32string& s) {
        float w = 0;
        for (char32_t c : s)
            if (const engine::BMGlyph* g = d.glyph(c)) w += float(g->xadvance);
        return w;
    };
    auto lines = engine::text::wrapLines(text, 50.f, measure);
    if (lines.size() > text.size() + 1) __builtin_trap();
    return 0;
}
