#pragma once
// Bitmap fonts: the text form of the common description (info, common, page,
// char and kerning lines of key=value pairs) with its page images.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/resources/Texture2D.h"

namespace engine {

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0; ///< region in the page, pixels, y down
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0, lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::unordered_map<int, std::string> pages; ///< id -> image file, relative to the description
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    std::unordered_map<uint64_t, int> kerning; ///< (first << 32 | second) -> amount

    const BMGlyph* glyph(uint32_t cp) const;
    int kerningAmount(uint32_t first, uint32_t second) const;
};

/// False when no common line or no page is given; malformed lines are skipped
/// and numbers are clamped so a hostile file cannot ask for absurd geometry.
bool parseBMFont(const char* bytes, size_t size, BMFontData& out);

class BMFont {
public:
    /// Cached by path for the process; null when the file or a page image cannot be read.
    static BMFont* load(const std::string& fntFile);
    static void purgeCache();

    const BMFontData& data() const { return mData; }
    Texture2D* page(int id) const;
    /// Width of a run of code points (advances plus kerning; missing glyphs count 0).
    float measure(const std::u32string& text) const;

    ~BMFont();

private:
    BMFont() = default;
    BMFontData mData;
    std::unordered_map<int, Texture2D*> mPages; ///< retained
};

} // namespace engine
