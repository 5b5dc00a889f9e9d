/*
 * Opens TrueType faces with SDL_ttf and keeps them in a map by file, size and outline. getFace
 * clamps its numbers, looks in that map, and on a miss takes the font bytes from a second map,
 * filled once per file, so faces of different sizes read the same buffer. The maps own what they
 * hold: a pointer from getFace is valid until purge. systemFontFile turns a font name into a path
 * that getFace can take.
 */
#include "engine/render/resources/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <tuple>

#include "engine/platform/FileUtils.h"

namespace engine {

float TtfFace::measure(const std::string& utf8) const
{
    if (!font || utf8.empty()) return 0.f;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0.f;
    return float(w);
}

namespace {
using Key = std::tuple<std::string, int, int>;

std::map<Key, std::unique_ptr<TtfFace>>& faces()
{
    static std::map<Key, std::unique_ptr<TtfFace>> f;
    return f;
}

// A font file is some hundred kilobytes and a game opens it at a dozen sizes.
std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>>& files()
{
    static std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> f;
    return f;
}

std::shared_ptr<const std::vector<unsigned char>> fileBytes(const std::string& file)
{
    auto& map = files();
    auto it = map.find(file);
    if (it != map.end()) return it->second;
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    // An absolute path is read directly; a relative one, or an absolute one that fails, goes
    // through the FileUtils lookup. An empty result is not stored, so the next call tries again.
    if (!FileUtils::isAbsolutePath(file) || !FileUtils::readWholeFile(file, *bytes))
        *bytes = FileUtils::getInstance()->getDataFromFile(file).bytes();
    if (bytes->empty()) return nullptr;
    map[file] = bytes;
    return bytes;
}

std::string lower(std::string s)
{
    // The cast is needed: std::tolower is undefined for a negative char, which a byte of UTF-8
    // text can be.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

std::string FontCache::systemFontFile(const std::string& name)
{
    const std::string l = lower(name);
    if (endsWith(l, ".ttf") || endsWith(l, ".otf")) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (!full.empty()) return full;
    }
    // "Courier Bold" sets both flags and picks DejaVuSansMono-Bold.ttf; "Arial" sets neither and
    // picks DejaVuSans.ttf. A font file name that was not found above ends up here too.
    const bool bold = l.find("bold") != std::string::npos;
    const bool mono = l.find("mono") != std::string::npos || l.find("courier") != std::string::npos;
    const char* file = mono ? (bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf")
                            : (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    // A face bundled with the resources wins over the installed one.
    for (const char* dir : {"Font/", "fonts/"}) {
        std::string bundled = FileUtils::getInstance()->fullPathForFilename(std::string(dir) + file);
        if (!bundled.empty()) return bundled;
    }
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
        std::string path = std::string(dir) + file;
        if (FileUtils::getInstance()->isFileExist(path)) return path;
    }
    // Returned without a check; getFace gives null if the file cannot be read.
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

TtfFace* FontCache::getFace(const std::string& file, int size, int outline)
{
    // Clamped before the key is built, so sizes 600 and 512 share one face.
    size = std::min(512, std::max(1, size));
    outline = std::min(64, std::max(0, outline));
    // Labels ask for their face on every raster: the probe key keeps its string's storage between calls.
    thread_local Key key;
    std::get<0>(key).assign(file);
    std::get<1>(key) = size;
    std::get<2>(key) = outline;
    auto& map = faces();
    auto it = map.find(key);
    if (it != map.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto face = std::make_unique<TtfFace>();
    face->bytes = fileBytes(file);
    if (!face->bytes) return nullptr;
    // SDL_RWFromConstMem does not copy, so the face must hold the bytes as long as the font. The 1
    // passed below hands rw to SDL_ttf, which closes it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(face->bytes->data(), int(face->bytes->size()));
    face->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!face->font) return nullptr;
    if (outline > 0) TTF_SetFontOutline(face->font, outline);
    face->size = size;
    face->outline = outline;
    face->lineSkip = TTF_FontLineSkip(face->font);
    TtfFace* raw = face.get();
    map[key] = std::move(face);
    return raw;
}

TtfFace::~TtfFace()
{
    // SDL_ttf must still be running to close a font. This body runs before the members are
    // destroyed, so bytes still exists here.
    if (font && TTF_WasInit()) TTF_CloseFont(font);
}

void FontCache::purge()
{
    faces().clear();
    files().clear();
}

} // namespace engine
