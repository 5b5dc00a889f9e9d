/*
 * Turns the XML bytes of a sheet or particle file into plain structs. Both parsers go through
 * loadPlist, which checks the root element and its kind, and read numbers through attrF, which
 * bounds them. A parser that returns false has not touched its output; once the expected element
 * is found it returns true, whatever the attributes hold.
 */
#include "engine/render/resources/SheetPlist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// root is a handle into doc, so the caller owns doc and keeps it alive while reading nodes. A file
// of another kind is refused here.
bool loadPlist(const char* bytes, size_t size, const char* kind, pugi::xml_document& doc,
               pugi::xml_node& root)
{
    if (!bytes || size == 0) return false;
    pugi::xml_parse_result r = doc.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8);
    if (!r) return false;
    root = doc.child("plist");
    if (!root) return false;
    const char* k = root.attribute("kind").as_string("");
    return std::strcmp(k, kind) == 0;
}

// NaN and infinity become 0, not the nearer bound.
float finite(float v, float lo, float hi)
{
    if (!std::isfinite(v)) return 0.f;
    return std::min(hi, std::max(lo, v));
}

// A missing attribute reads as 0 before clamping, so it replaces the default in the struct.
float attrF(const pugi::xml_node& n, const char* name, float lo = -1e6f, float hi = 1e6f)
{
    return finite(n.attribute(name).as_float(0.f), lo, hi);
}

// Reads up to four numbers, split by commas or spaces, and leaves the rest of out as it was: "0.5,
// 2" sets out[0] to 0.5 and out[1] to 1 and keeps the other two. A missing attribute changes
// nothing.
void attrColor(const pugi::xml_node& n, const char* name, float out[4])
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return;
    const char* s = a.as_string("");
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        float v = std::strtof(s, &end);
        if (end == s) break;
        out[i] = finite(v, 0.f, 1.f);
        s = end;
        while (*s == ',' || *s == ' ')
            ++s;
    }
}

} // namespace

// Adds to out.frames without clearing it, so pass a fresh SheetDef. A sheet with no usable frame
// still gives true.
bool parseSheetPlist(const char* bytes, size_t size, SheetDef& out)
{
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!loadPlist(bytes, size, "frames", doc, root)) return false;
    pugi::xml_node sheet = root.child("sheet");
    if (!sheet) return false;
    out.image = sheet.attribute("image").as_string("");
    out.size = Size(attrF(sheet, "width", 0), attrF(sheet, "height", 0));
    for (pugi::xml_node f : sheet.children("frame")) {
        SheetFrameDef def;
        def.name = f.attribute("name").as_string("");
        float x = attrF(f, "x"), y = attrF(f, "y"), w = attrF(f, "w"), h = attrF(f, "h");
        // The default lower bound of attrF is negative, so an x of -5 arrives here as -5 and is
        // refused rather than moved to 0.
        if (def.name.empty() || x < 0 || y < 0 || w <= 0 || h <= 0) continue;
        def.rect = Rect(x, y, w, h);
        out.frames.push_back(std::move(def));
    }
    return true;
}

bool parseParticlePlist(const char* bytes, size_t size, ParticleDef& out)
{
    pugi::xml_document doc;
    pugi::xml_node root;
    if (!loadPlist(bytes, size, "particles", doc, root)) return false;
    pugi::xml_node p = root.child("particles");
    if (!p) return false;
    out.texture = p.attribute("texture").as_string("");
    out.duration = attrF(p, "duration", -1.f, 1e6f);
    // A negative duration becomes exactly -1: -0.5 passes the clamp and is replaced here.
    if (out.duration < 0) out.duration = -1.f;
    out.emissionRate = attrF(p, "emissionRate", 0.f, 1e5f);
    // Caps keep a hostile file from asking for unbounded memory.
    out.totalParticles = int(attrF(p, "totalParticles", 0.f, 10000.f));
    out.life = attrF(p, "life", 0.f, 1e4f);
    out.lifeVar = attrF(p, "lifeVar", 0.f, 1e4f);
    out.speed = attrF(p, "speed");
    out.speedVar = attrF(p, "speedVar");
    out.angle = attrF(p, "angle");
    out.angleVar = attrF(p, "angleVar");
    out.gravityX = attrF(p, "gravityX");
    out.gravityY = attrF(p, "gravityY");
    attrColor(p, "startColor", out.startColor);
    attrColor(p, "startColorVar", out.startColorVar);
    attrColor(p, "endColor", out.endColor);
    attrColor(p, "endColorVar", out.endColorVar);
    out.startSize = attrF(p, "startSize", 0.f, 1e4f);
    out.startSizeVar = attrF(p, "startSizeVar", 0.f, 1e4f);
    // Unlike startSize, a negative value down to -1 is kept.
    out.endSize = attrF(p, "endSize", -1.f, 1e4f);
    out.endSizeVar = attrF(p, "endSizeVar", 0.f, 1e4f);
    out.posVarX = attrF(p, "posVarX", 0.f, 1e5f);
    out.posVarY = attrF(p, "posVarY", 0.f, 1e5f);
    out.startSpin = attrF(p, "startSpin");
    out.startSpinVar = attrF(p, "startSpinVar");
    out.endSpin = attrF(p, "endSpin");
    out.endSpinVar = attrF(p, "endSpinVar");
    out.additive = p.attribute("additive").as_bool(false);
    return true;
}

} // namespace engine
