#include "engine/render/backend/QuadRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Texture coordinates are stepped in 16.16 fixed point along a row.
constexpr int kFracBits = 16;
constexpr double kOne = double(1 << kFracBits);

struct Target {
    uint32_t* row;
    bool swap; ///< red at bit 16 and blue at bit 0 (the texture has red at bit 0)
};

struct Source {
    const uint8_t* pixels;
    int pitch, w, h;
    const uint8_t* blocks; ///< visible 8x8 blocks, or null
    int blocksWide;
    inline uint32_t at(int x, int y) const
    {
        uint32_t p;
        std::memcpy(&p, pixels + size_t(y) * size_t(pitch) + size_t(x) * 4, 4);
        return p;
    }
};

enum class Tint : uint8_t { None, AlphaOnly, Full };

#if !defined(__SSE2__)
// The portable span's arithmetic (ARM phones); x86 draws with the SSE2 span below.
inline uint32_t div255(uint32_t x)
{
    // x / 255 rounded, exact for x up to 255 * 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Straight (not premultiplied) bilinear mix of two RGBA texels, weight of b in 0..256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t wb)
{
    const uint32_t wa = 256 - wb;
    const uint32_t rb = (((a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * wa + ((b >> 8) & 0x00FF00FFu) * wb) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

/// Two 16-bit lanes (bits 0 and 16), each at most 255 * 255, divided by 255 and rounded.
inline uint32_t div255Lanes(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

/// Two 16-bit lanes of at most 510 each, clamped to 255.
inline uint32_t saturateLanes(uint32_t x)
{
    const uint32_t over = x & 0x01000100u;
    return (x | (over - (over >> 8))) & 0x00FF00FFu;
}

template <bool Linear, Tint T, RasterBlend Blend>
long drawSpan(const Target& t, const Source& src, int x0, int x1, int64_t u, int64_t v, int64_t du,
              int64_t dv, const SDL_Color& tint)
{
    long drawn = 0;
    const int maxX = src.w - 1, maxY = src.h - 1;
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        uint32_t p; // RGBA32: red in the low byte
        if (Linear) {
            const int64_t uq = u - (int64_t(1) << (kFracBits - 1)), vq = v - (int64_t(1) << (kFracBits - 1));
            const int iu = int(uq >> kFracBits), iv = int(vq >> kFracBits);
            const int u0 = std::clamp(iu, 0, maxX), u1 = std::clamp(iu + 1, 0, maxX);
            const int v0 = std::clamp(iv, 0, maxY), v1 = std::clamp(iv + 1, 0, maxY);
            const uint32_t p00 = src.at(u0, v0), p10 = src.at(u1, v0), p01 = src.at(u0, v1),
                           p11 = src.at(u1, v1);
            if (((p00 | p10 | p01 | p11) >> 24) == 0) continue; // all four clear
            const uint32_t fu = uint32_t(uq >> (kFracBits - 8)) & 255u,
                           fv = uint32_t(vq >> (kFracBits - 8)) & 255u;
            p = mix(mix(p00, p10, fu), mix(p01, p11, fu), fv);
        } else {
            p = src.at(std::clamp(int(u >> kFracBits), 0, maxX), std::clamp(int(v >> kFracBits), 0, maxY));
        }
        uint32_t sa = p >> 24;
        if (T == Tint::Full) {
            const uint32_t r = div255((p & 255u) * tint.r), g = div255(((p >> 8) & 255u) * tint.g),
                           b = div255(((p >> 16) & 255u) * tint.b);
            sa = div255(sa * tint.a);
            p = r | g << 8 | b << 16;
        } else if (T == Tint::AlphaOnly) {
            sa = div255(sa * tint.a);
        }
        if (sa == 0) continue;
        ++drawn;
        if (t.swap) p = (p & 0x0000FF00u) | (p >> 16 & 255u) | (p & 255u) << 16;
        const uint32_t d = t.row[x];
        // Red and blue in one word, green and alpha in another.
        const uint32_t srb = p & 0x00FF00FFu, dag = (d >> 8) & 0x00FF00FFu;
        if (Blend == RasterBlend::Alpha) {
            const uint32_t inv = 255u - sa;
            const uint32_t rb = div255Lanes(srb * sa + (d & 0x00FF00FFu) * inv);
            // Alpha: sa + da * (1 - sa), with 255 standing for the source's alpha lane.
            const uint32_t ag = div255Lanes((((p >> 8) & 255u) | 0x00FF0000u) * sa + dag * inv);
            t.row[x] = rb | ag << 8;
        } else {
            const uint32_t rb = saturateLanes((d & 0x00FF00FFu) + div255Lanes(srb * sa));
            const uint32_t g = std::min(255u, ((d >> 8) & 255u) + div255(((p >> 8) & 255u) * sa));
            t.row[x] = rb | g << 8 | (d & 0xFF000000u);
        }
    }
    return drawn;
}
#endif

#if defined(__SSE2__)
// The same arithmetic four channels at a time (16-bit lanes), to the bit.
inline __m128i div255x8(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

template <bool Linear, Tint T, RasterBlend Blend>
long drawSpanSse2(const Target& t, const Source& src, int x0, int x1, int64_t u, int64_t v, int64_t du,
                  int64_t dv, const SDL_Color& tint)
{
    long drawn = 0;
    const int maxX = src.w - 1, maxY = src.h - 1;
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 =
        _mm_setr_epi16(short(tint.r), short(tint.g), short(tint.b), short(tint.a), 0, 0, 0, 0);
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        __m128i c; // the texel's four channels in the low lanes, red first
        if (Linear) {
            const int64_t uq = u - (int64_t(1) << (kFracBits - 1)), vq = v - (int64_t(1) << (kFracBits - 1));
            const int iu = int(uq >> kFracBits), iv = int(vq >> kFracBits);
            uint32_t p00, p10, p01, p11;
            if (unsigned(iu) < unsigned(maxX) && unsigned(iv) < unsigned(maxY)) {
                if (src.blocks && !src.blocks[(iv >> 3) * src.blocksWide + (iu >> 3)]) continue;
                // Inside: the four texels are two pairs side by side.
                const uint8_t* row0 = src.pixels + size_t(iv) * size_t(src.pitch) + size_t(iu) * 4;
                std::memcpy(&p00, row0, 4);
                std::memcpy(&p10, row0 + 4, 4);
                std::memcpy(&p01, row0 + src.pitch, 4);
                std::memcpy(&p11, row0 + src.pitch + 4, 4);
            } else {
                const int u0 = std::clamp(iu, 0, maxX), u1 = std::clamp(iu + 1, 0, maxX);
                const int v0 = std::clamp(iv, 0, maxY), v1 = std::clamp(iv + 1, 0, maxY);
                p00 = src.at(u0, v0);
                p10 = src.at(u1, v0);
                p01 = src.at(u0, v1);
                p11 = src.at(u1, v1);
            }
            if (((p00 | p10 | p01 | p11) >> 24) == 0) continue; // all four clear
            const int fu = int(uint32_t(uq >> (kFracBits - 8)) & 255u),
                      fv = int(uint32_t(vq >> (kFracBits - 8)) & 255u);
            // Across first, both rows at once: [p00 p01] and [p10 p11].
            const __m128i left = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p00)), _mm_cvtsi32_si128(int(p01))), zero);
            const __m128i right = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p10)), _mm_cvtsi32_si128(int(p11))), zero);
            const __m128i rows =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - fu))),
                                             _mm_mullo_epi16(right, _mm_set1_epi16(short(fu)))),
                               8);
            // Then down: the top row weighs 256 - fv, the bottom fv.
            const __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fv)), _mm_set1_epi16(short(fv)));
            const __m128i both = _mm_mullo_epi16(rows, w);
            c = _mm_srli_epi16(_mm_add_epi16(both, _mm_srli_si128(both, 8)), 8);
        } else {
            const uint32_t p =
                src.at(std::clamp(int(u >> kFracBits), 0, maxX), std::clamp(int(v >> kFracBits), 0, maxY));
            c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero);
        }
        if (T != Tint::None) c = div255x8(_mm_mullo_epi16(c, tint16));
        const int sa = _mm_extract_epi16(c, 3);
        if (sa == 0) continue;
        ++drawn;
        if (t.swap) c = _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i d = _mm_cvtsi32_si128(int(t.row[x]));
        __m128i out;
        if (Blend == RasterBlend::Alpha) {
            // Alpha: sa + da * (1 - sa), with 255 standing for the source's alpha.
            const __m128i s255 = _mm_insert_epi16(c, 255, 3);
            const __m128i mixed =
                _mm_add_epi16(_mm_mullo_epi16(s255, _mm_set1_epi16(short(sa))),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_set1_epi16(short(255 - sa))));
            out = _mm_packus_epi16(div255x8(mixed), zero);
        } else {
            const __m128i added =
                _mm_insert_epi16(div255x8(_mm_mullo_epi16(c, _mm_set1_epi16(short(sa)))), 0, 3);
            out = _mm_adds_epu8(d, _mm_packus_epi16(added, zero));
        }
        t.row[x] = uint32_t(_mm_cvtsi128_si32(out));
    }
    return drawn;
}
#endif

using SpanFn = long (*)(const Target&, const Source&, int, int, int64_t, int64_t, int64_t, int64_t,
                        const SDL_Color&);

template <bool Linear, Tint T> SpanFn pickBlend(RasterBlend blend)
{
#if defined(__SSE2__)
    return blend == RasterBlend::Additive ? &drawSpanSse2<Linear, T, RasterBlend::Additive>
                                          : &drawSpanSse2<Linear, T, RasterBlend::Alpha>;
#else
    return blend == RasterBlend::Additive ? &drawSpan<Linear, T, RasterBlend::Additive>
                                          : &drawSpan<Linear, T, RasterBlend::Alpha>;
#endif
}

template <bool Linear> SpanFn pickTint(Tint tint, RasterBlend blend)
{
    switch (tint) {
    case Tint::None:
        return pickBlend<Linear, Tint::None>(blend);
    case Tint::AlphaOnly:
        return pickBlend<Linear, Tint::AlphaOnly>(blend);
    default:
        return pickBlend<Linear, Tint::Full>(blend);
    }
}

SpanFn pick(bool linear, Tint tint, RasterBlend blend)
{
    return linear ? pickTint<true>(tint, blend) : pickTint<false>(tint, blend);
}

/// Narrows [lo, hi) to where a + b * x lies in [0, 1).
void narrow(double a, double b, double& lo, double& hi)
{
    if (b == 0.0) {
        if (!(a >= 0.0 && a < 1.0)) hi = lo; // nowhere
        return;
    }
    const double at0 = -a / b, at1 = (1.0 - a) / b;
    if (b > 0.0) {
        lo = std::max(lo, at0);
        hi = std::min(hi, at1);
    } else {
        lo = std::max(lo, at1);
        hi = std::min(hi, at0);
    }
}

} // namespace

bool isParallelogram(const SDL_Vertex (&c)[4], int texW, int texH)
{
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&c[k].color, &c[0].color, sizeof(SDL_Color)) != 0) return false;
    // The fourth corner where the other three put it: c0 + c2 = c1 + c3.
    auto off = [](float a0, float a2, float a1, float a3) { return std::fabs((a0 + a2) - (a1 + a3)); };
    const float px = off(c[0].position.x, c[2].position.x, c[1].position.x, c[3].position.x);
    const float py = off(c[0].position.y, c[2].position.y, c[1].position.y, c[3].position.y);
    const float tu =
        off(c[0].tex_coord.x, c[2].tex_coord.x, c[1].tex_coord.x, c[3].tex_coord.x) * float(texW);
    const float tv =
        off(c[0].tex_coord.y, c[2].tex_coord.y, c[1].tex_coord.y, c[3].tex_coord.y) * float(texH);
    // Written so that NaN fails too.
    return px < 0.01f && py < 0.01f && tu < 0.01f && tv < 0.01f;
}

void markVisibleBlocks(const SDL_Surface* texture, std::vector<uint8_t>& blocks)
{
    blocks.clear();
    if (!texture || !texture->pixels || texture->format->BytesPerPixel != 4) return;
    const int bw = (texture->w + 7) / 8, bh = (texture->h + 7) / 8;
    blocks.assign(size_t(bw) * size_t(bh), 0);
    const uint32_t amask = texture->format->Amask ? texture->format->Amask : 0xFFFFFFFFu;
    for (int y = 0; y < texture->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(texture->pixels) + size_t(y) * size_t(texture->pitch);
        for (int x = 0; x < texture->w; ++x) {
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            if (!(p & amask)) continue;
            // This texel counts for its own block and for those whose last row or column reads it.
            for (int by = (y - 1) >> 3; by <= y >> 3; ++by)
                for (int bx = (x - 1) >> 3; bx <= x >> 3; ++bx)
                    if (bx >= 0 && by >= 0 && bx < bw && by < bh) blocks[size_t(by) * bw + bx] = 1;
        }
    }
}

bool canRasterOnto(const SDL_Surface* target)
{
    if (!target || !target->pixels || !target->format || target->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat* f = target->format;
    // Eight bits a channel, green second, alpha (if any) on top; red and blue either way round.
    const bool rgb = f->Rmask == 0x000000FFu && f->Bmask == 0x00FF0000u;
    const bool bgr = f->Rmask == 0x00FF0000u && f->Bmask == 0x000000FFu;
    return (rgb || bgr) && f->Gmask == 0x0000FF00u && (f->Amask == 0 || f->Amask == 0xFF000000u);
}

long rasterQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* texture, const RasterQuad& q)
{
    if (!canRasterOnto(target) || !texture || !texture->pixels || texture->format->BytesPerPixel != 4)
        return 0;
    SDL_Rect area{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&area, &clip, &area)) return 0;

    const double p0x = q.position[0].x, p0y = q.position[0].y;
    const double e1x = q.position[1].x - p0x, e1y = q.position[1].y - p0y;
    const double e3x = q.position[3].x - p0x, e3y = q.position[3].y - p0y;
    const double det = e1x * e3y - e1y * e3x;
    if (!(std::fabs(det) > 1e-9) || !std::isfinite(det)) return 0;
    // (s, t): where a point lies along the edges bl->br and bl->tl, each 0..1 inside.
    const double sdx = e3y / det, sdy = -e3x / det;
    const double tdx = -e1y / det, tdy = e1x / det;
    const double W = texture->w, H = texture->h;
    const double u0 = q.texCoord[0].x * W, v0 = q.texCoord[0].y * H;
    const double us = q.texCoord[1].x * W - u0, vs = q.texCoord[1].y * H - v0;
    const double ut = q.texCoord[3].x * W - u0, vt = q.texCoord[3].y * H - v0;
    const int64_t du = std::llround((us * sdx + ut * tdx) * kOne),
                  dv = std::llround((vs * sdx + vt * tdx) * kOne);

    double minY = p0y, maxY = p0y;
    for (int k = 1; k < 4; ++k) {
        minY = std::min(minY, double(q.position[k].y));
        maxY = std::max(maxY, double(q.position[k].y));
    }
    if (!std::isfinite(minY) || !std::isfinite(maxY)) return 0;
    const int yFrom = std::max(area.y, int(std::floor(std::max(minY, -1e6))));
    const int yTo = std::min(area.y + area.h, int(std::ceil(std::min(maxY, 1e6))));

    Target t;
    t.swap = target->format->Rmask == 0x00FF0000u;
    Source src{static_cast<const uint8_t*>(texture->pixels),
               texture->pitch,
               texture->w,
               texture->h,
               q.visibleBlocks,
               (texture->w + 7) / 8};
    const bool white = q.tint.r == 255 && q.tint.g == 255 && q.tint.b == 255;
    const Tint tint = !white ? Tint::Full : q.tint.a != 255 ? Tint::AlphaOnly : Tint::None;
    const SpanFn span = pick(q.linear, tint, q.blend);

    long drawn = 0;
    for (int y = yFrom; y < yTo; ++y) {
        const double dy = y + 0.5 - p0y;
        // s and t along the row as a + b * cx, cx the pixel centre's x.
        const double sa = dy * sdy - p0x * sdx, ta = dy * tdy - p0x * tdx;
        double lo = -1e7, hi = 1e7;
        narrow(sa, sdx, lo, hi);
        narrow(ta, tdx, lo, hi);
        if (!(hi > lo)) continue;
        // Pixels whose centres x + 0.5 lie in [lo, hi).
        const int x0 = int(std::ceil(lo - 0.5)), x1 = int(std::ceil(hi - 0.5));
        const int from = std::max(x0, area.x), to = std::min(x1, area.x + area.w);
        if (from >= to) continue;
        // Texture coordinates at the span's own first pixel, then stepped: the same values whatever
        // the clip, so a quad drawn in pieces draws the same pixels.
        const double cx = x0 + 0.5;
        const double s = sa + sdx * cx, tt = ta + tdx * cx;
        int64_t u = std::llround((u0 + us * s + ut * tt) * kOne),
                v = std::llround((v0 + vs * s + vt * tt) * kOne);
        u += du * (from - x0);
        v += dv * (from - x0);
        t.row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch);
        drawn += span(t, src, from, to, u, v, du, dv, q.tint);
    }
    return drawn;
}

} // namespace engine
