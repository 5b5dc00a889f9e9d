#pragma once
// Sprites given in frame pixels (top-left corner, y down), turned into the
// renderer's quads (design units, y up) and drawn through a backend, for the
// tests of the SDL backend's fast paths and partial redraws.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/SdlRenderBackend.h"
#include "engine/render/resources/Texture2D.h"

namespace quads {

using engine::Color4B;

struct Sprite {
    engine::Texture2D* texture = nullptr; ///< null: a solid quad
    float x = 0, y = 0, w = 0, h = 0;     ///< pixels
    engine::Rect source;                  ///< texels
    bool flipX = false, flipY = false;
    Color4B color{255, 255, 255, 255};
    engine::BlendMode blend = engine::BlendMode::Alpha;
    float degrees = 0; ///< about the centre
    bool clipped = false;
    engine::Rect clip; ///< pixels (top-left, y down), when clipped
};

/// Design units are pixels divided by `scale`, y up, as a window's view maps them.
struct Frame {
    int width = 160, height = 120;
    float scale = 1.f;
    Color4B clear{1, 2, 3, 255};
    engine::AffineTransform toPixels() const { return {scale, 0, 0, -scale, 0, float(height)}; }
};

inline engine::Vec2 toDesign(const Frame& f, float px, float py)
{
    return engine::Vec2(px / f.scale, (float(f.height) - py) / f.scale);
}

inline void draw(engine::SdlRenderBackend& backend, const Frame& f, const std::vector<Sprite>& sprites)
{
    engine::Renderer r;
    r.beginFrame();
    for (const Sprite& s : sprites) {
        const float tw = s.texture ? float(s.texture->getPixelsWide()) : 1.f;
        const float th = s.texture ? float(s.texture->getPixelsHigh()) : 1.f;
        float u0 = s.source.getMinX() / tw, u1 = s.source.getMaxX() / tw;
        float v0 = s.source.getMinY() / th, v1 = s.source.getMaxY() / th;
        if (s.flipX) std::swap(u0, u1);
        if (s.flipY) std::swap(v0, v1);
        const float cx = s.x + s.w / 2, cy = s.y + s.h / 2;
        const float a = s.degrees * 3.14159265f / 180.f, ca = std::cos(a), sa = std::sin(a);
        // bl, br, tr, tl
        const float px[4] = {-s.w / 2, s.w / 2, s.w / 2, -s.w / 2},
                    py[4] = {s.h / 2, s.h / 2, -s.h / 2, -s.h / 2};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
        engine::Quad q;
        for (int k = 0; k < 4; ++k) {
            q.v[k].pos = toDesign(f, cx + px[k] * ca - py[k] * sa, cy + px[k] * sa + py[k] * ca);
            q.v[k].color = s.color;
            q.v[k].u = us[k];
            q.v[k].v = vs[k];
        }
        if (s.clipped) {
            const engine::Vec2 bl = toDesign(f, s.clip.getMinX(), s.clip.getMaxY());
            r.pushScissor(
                engine::Rect(bl.x, bl.y, s.clip.size.width / f.scale, s.clip.size.height / f.scale));
        }
        r.addQuad(s.texture, s.blend, q);
        if (s.clipped) r.popScissor();
    }
    backend.beginFrame(engine::Size(float(f.width), float(f.height)), f.toPixels(), f.clear);
    r.flush(backend);
    backend.endFrame();
}

/// A retained texture of w x h texels whose colour is colourAt(x, y).
template <typename ColourAt> engine::Texture2D* texture(int w, int h, ColourAt colourAt, bool nearest)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = colourAt(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    engine::Texture2D* t = engine::Texture2D::createWithRGBA(px.data(), w, h);
    t->retain();
    if (nearest) t->setAliasTexParameters();
    return t;
}

} // namespace quads
