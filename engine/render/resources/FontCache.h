#pragma once
// TrueType faces by (file, size, outline), opened once from bytes read
// through FileUtils (once per file, whatever the sizes) and kept for the process. System font names map to a
// face bundled in the resources ("Font/..." or "fonts/...") or an installed DejaVu face.
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TtfFace {
    TtfFace() = default;
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;
    /// Closes the font (also when the cache itself goes away at exit).
    ~TtfFace();
    TTF_Font* font = nullptr;
    /// The font file: SDL_ttf reads glyphs from it lazily. One copy per file, shared by its faces.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    int size = 0, outline = 0;
    int lineSkip = 0;
    float measure(const std::string& utf8) const;
};

class FontCache {
public:
    /// file: a resource path or an absolute path. Null when it cannot be opened.
    static TtfFace* getFace(const std::string& file, int size, int outline = 0);
    /// The file behind a system font name ("" and unknown names: the default sans face).
    static std::string systemFontFile(const std::string& name);
    static void purge();
};

} // namespace engine
