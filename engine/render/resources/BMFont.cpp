/*
 * Reads bitmap font descriptions in the text format of tagged key=value lines, and keeps the
 * loaded fonts for sharing. BMFont::load looks in the cache first; otherwise it reads the file,
 * has parseBMFont fill the font's tables, and loads a texture for each page. Only a font with all
 * its pages enters the cache, which owns it from then on, so callers hold borrowed pointers that
 * end with purgeCache. Each font holds a reference on its page textures until it is destroyed.
 * Glyph and kerning lookups, and measure on top of them, then work from the parsed tables alone.
 */
#include "engine/render/resources/BMFont.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/resources/TextureCache.h"

namespace engine {

// The pointer leads into the font's own table; null means the font has no such character.
const BMGlyph* BMFontData::glyph(uint32_t cp) const
{
    auto it = glyphs.find(cp);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BMFontData::kerningAmount(uint32_t first, uint32_t second) const
{
    if (kerning.empty()) return 0;
    // The first character fills the upper 32 bits, so order matters: 65 then 86 is a different key
    // from 86 then 65. parseBMFont must pack its keys the same way.
    auto it = kerning.find((uint64_t(first) << 32) | second);
    return it == kerning.end() ? 0 : it->second;
}

namespace {

// Bounds on what a file can ask for: numbers are clamped to 65536 either way by default, and
// glyphs and kerning pairs are each capped at 131072.
constexpr long kMaxCoord = 1 << 16;
constexpr size_t kMaxGlyphs = 1 << 17;

using Pairs = std::map<std::string, std::string>;

// "tag key=value key="quoted value" ..."
std::string splitLine(const char* p, const char* end, Pairs& pairs)
{
    // For example, page id=0 file="a b.png" gives the tag page and the pairs id to 0 and file to a
    // b.png. Quotes allow spaces, and a missing closing quote takes the rest of the line.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const char* t = p;
    while (p < end && *p != ' ' && *p != '\t')
        ++p;
    std::string tag(t, p);
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const char* k = p;
        while (p < end && *p != '=' && *p != ' ' && *p != '\t')
            ++p;
        std::string key(k, p);
        // A word without an equals sign directly after it is dropped, so "x = 5" yields no pair
        // for x. A repeated key keeps its last value.
        if (p >= end || *p != '=') continue;
        ++p;
        std::string value;
        if (p < end && *p == '"') {
            ++p;
            const char* v = p;
            while (p < end && *p != '"')
                ++p;
            value.assign(v, p);
            if (p < end) ++p;
        } else {
            const char* v = p;
            while (p < end && *p != ' ' && *p != '\t')
                ++p;
            value.assign(v, p);
        }
        if (!key.empty()) pairs[key] = value;
    }
    return tag;
}

long num(const Pairs& pairs, const char* key, long lo = -kMaxCoord, long hi = kMaxCoord)
{
    // A missing key and a value without leading digits both read as 0. Anything else is clamped:
    // with limits 0 and 255, -4 gives 0 and 300 gives 255.
    auto it = pairs.find(key);
    if (it == pairs.end()) return 0;
    long v = std::strtol(it->second.c_str(), nullptr, 10);
    return std::min(hi, std::max(lo, v));
}

std::string dirOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "fonts/a.fnt" gives
    // "fonts/", and a bare name gives an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::map<std::string, std::unique_ptr<BMFont>>& cache()
{
    // Held by pointer, so a font's address stays the same while others are added.
    static std::map<std::string, std::unique_ptr<BMFont>> fonts;
    return fonts;
}

} // namespace

bool parseBMFont(const char* bytes, size_t size, BMFontData& out)
{
    // `out` is added to, not reset, and may be partly filled when the result is false, so pass a
    // fresh one. Lines with other tags are ignored.
    if (!bytes || size == 0) return false;
    bool haveCommon = false;
    const char* p = bytes;
    const char* end = bytes + size;
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r')
            ++eol;
        Pairs kv;
        std::string tag = splitLine(p, eol, kv);
        if (tag == "info") {
            auto f = kv.find("face");
            if (f != kv.end()) out.face = f->second;
            out.size = int(num(kv, "size"));
        } else if (tag == "common") {
            haveCommon = true;
            out.lineHeight = int(num(kv, "lineHeight", 0));
            out.base = int(num(kv, "base", 0));
            out.scaleW = int(num(kv, "scaleW", 0));
            out.scaleH = int(num(kv, "scaleH", 0));
        } else if (tag == "page") {
            auto f = kv.find("file");
            // The lower limit of -1 lets negative ids through as -1 to be rejected below; clamping
            // at 0 would turn them into page 0.
            long id = num(kv, "id", -1, 255);
            if (f != kv.end() && !f->second.empty() && id >= 0) out.pages[int(id)] = f->second;
        } else if (tag == "char") {
            long id = num(kv, "id", -1, 0x10FFFF);
            // The count is checked before the insertion, so once the table is full even a repeated
            // id is ignored. Below the cap, a repeated id replaces the earlier glyph.
            if (id >= 0 && out.glyphs.size() < kMaxGlyphs) {
                BMGlyph g;
                g.x = int(num(kv, "x", 0));
                g.y = int(num(kv, "y", 0));
                g.width = int(num(kv, "width", 0));
                g.height = int(num(kv, "height", 0));
                // Offsets and advance keep the default limits because they may be negative, unlike
                // the position and size in the page.
                g.xoffset = int(num(kv, "xoffset"));
                g.yoffset = int(num(kv, "yoffset"));
                g.xadvance = int(num(kv, "xadvance"));
                g.page = int(num(kv, "page", 0, 255));
                out.glyphs[uint32_t(id)] = g;
            }
        } else if (tag == "kerning") {
            long a = num(kv, "first", 0, 0x10FFFF), b = num(kv, "second", 0, 0x10FFFF);
            if (out.kerning.size() < kMaxGlyphs)
                out.kerning[(uint64_t(a) << 32) | uint64_t(b)] = int(num(kv, "amount"));
        }
        p = eol;
        // Skips a whole run of line ends, so CR LF pairs and blank lines need no handling of their
        // own.
        while (p < end && (*p == '\n' || *p == '\r'))
            ++p;
    }
    return haveCommon && !out.pages.empty();
}

BMFont* BMFont::load(const std::string& fntFile)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(fntFile);
    // Keyed by the resolved path, so different names for one file share a font; the name as given
    // serves when it does not resolve. Failures are not cached, and the next call reads the file
    // again.
    const std::string key = full.empty() ? fntFile : full;
    auto& fonts = cache();
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    Data data = FileUtils::getInstance()->getDataFromFile(fntFile);
    // Said once: every label of the font asks again.
    if (data.isNull()) {
        YM_LOG_WARN_ONCE("render", "bitmap font '%s' not found or empty", fntFile.c_str());
        return nullptr;
    }
    std::unique_ptr<BMFont> font(new BMFont());
    if (!parseBMFont(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), font->mData)) {
        YM_LOG_WARN_ONCE("render", "bitmap font '%s' does not parse (no common line or no page); not used",
                         fntFile.c_str());
        return nullptr;
    }
    const std::string dir = dirOf(fntFile);
    for (const auto& pg : font->mData.pages) {
        // Page names are plain file names next to the description.
        if (pg.second.find("..") != std::string::npos) {
            YM_LOG_WARN_ONCE("render", "bitmap font '%s' names page '%.80s' outside its folder; not used",
                             fntFile.c_str(), pg.second.c_str());
            return nullptr;
        }
        Texture2D* tex = TextureCache::getInstance()->addImage(dir + pg.second);
        if (!tex) {
            YM_LOG_WARN_ONCE("render", "bitmap font '%s': page '%.80s' cannot be loaded; not used",
                             fntFile.c_str(), pg.second.c_str());
            return nullptr;
        }
        // Balanced by the release in the destructor. If a later page fails, the early return
        // destroys the font and so releases the pages already held.
        tex->retain();
        font->mPages[pg.first] = tex;
    }
    // Taken before the move, which leaves `font` null.
    BMFont* raw = font.get();
    fonts[key] = std::move(font);
    return raw;
}

void BMFont::purgeCache()
{
    // Destroys every cached font, so pointers returned by load must not be used afterwards.
    cache().clear();
}

BMFont::~BMFont()
{
    for (auto& kv : mPages)
        kv.second->release();
}

// The texture still belongs to the font; a caller keeping it longer must retain it. Null for an id
// the description did not list.
Texture2D* BMFont::page(int id) const
{
    auto it = mPages.find(id);
    return it == mPages.end() ? nullptr : it->second;
}

float BMFont::measure(const std::u32string& text) const
{
    float w = 0;
    uint32_t prev = 0;
    for (char32_t cp : text) {
        // With advances 10 and 9 and a kerning of -2 between them, the width is 10 - 2 + 9 = 17. A
        // character without a glyph adds no advance but still becomes `prev`, and 0 stands for no
        // previous character.
        if (prev) w += float(mData.kerningAmount(prev, cp));
        if (const BMGlyph* g = mData.glyph(cp)) w += float(g->xadvance);
        prev = cp;
    }
    return w;
}

} // namespace engine
