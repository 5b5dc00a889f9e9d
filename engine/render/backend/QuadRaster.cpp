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

inline uint32_t swapRedBlue(uint32_t p)
{
    return (p & 0xFF00FF00u) | (p >> 16 & 255u) | (p & 255u) << 16;
}

/// The colour p (in the target's order; its alpha lane not used) with alpha sa over the pixel d.
template <RasterBlend Blend> inline uint32_t blendOnto(uint32_t d, uint32_t p, uint32_t sa)
{
    // Red and blue in one word, green and alpha in another.
    const uint32_t srb = p & 0x00FF00FFu, dag = (d >> 8) & 0x00FF00FFu;
    if (Blend == RasterBlend::Alpha) {
        const uint32_t inv = 255u - sa;
        const uint32_t rb = div255Lanes(srb * sa + (d & 0x00FF00FFu) * inv);
        // Alpha: sa + da * (1 - sa), with 255 standing for the source's alpha lane.
        const uint32_t ag = div255Lanes((((p >> 8) & 255u) | 0x00FF0000u) * sa + dag * inv);
        return rb | ag << 8;
    }
    const uint32_t rb = saturateLanes((d & 0x00FF00FFu) + div255Lanes(srb * sa));
    const uint32_t g = std::min(255u, ((d >> 8) & 255u) + div255(((p >> 8) & 255u) * sa));
    return rb | g << 8 | (d & 0xFF000000u);
}

/// The texel tinted as a sampled one is: its colour (red in the low byte) and alpha.
inline uint32_t tinted(uint32_t p, Tint tint, const SDL_Color& c, uint32_t& sa)
{
    sa = p >> 24;
    if (tint == Tint::Full) {
        sa = div255(sa * c.a);
        return div255((p & 255u) * c.r) | div255(((p >> 8) & 255u) * c.g) << 8 |
               div255(((p >> 16) & 255u) * c.b) << 16;
    }
    if (tint == Tint::AlphaOnly) sa = div255(sa * c.a);
    return p;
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
        uint32_t sa;
        p = tinted(p, T, tint, sa);
        if (sa == 0) continue;
        ++drawn;
        if (t.swap) p = swapRedBlue(p);
        t.row[x] = blendOnto<Blend>(t.row[x], p, sa);
    }
    return drawn;
}

/// One colour as every pixel of a uniform texture's quad shows it.
struct Solid {
    uint32_t p;  ///< in the target's order
    uint32_t sa; ///< not 0
};

bool solidColour(uint32_t texel, Tint tint, const SDL_Color& c, bool swap, Solid& out)
{
    out.p = tinted(texel, tint, c, out.sa);
    if (swap) out.p = swapRedBlue(out.p);
    return out.sa != 0;
}

template <RasterBlend Blend> long fillSpan(uint32_t* row, int x0, int x1, const Solid& s)
{
    for (int x = x0; x < x1; ++x)
        row[x] = blendOnto<Blend>(row[x], s.p, s.sa);
    return x1 - x0;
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

/// (a * (256 - w) + b * w) >> 8 in each lane, for a, b and w of 0..255: the sum stays within 16
/// bits, so the wrapping products give it exactly with one multiply.
inline __m128i lerp8(__m128i a, __m128i b, __m128i w)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w)), 8);
}

/// The bilinear span two pixels at a time, to the bit what drawSpanSse2 draws. A pixel that comes
/// out with alpha 0 leaves the target as it was, so one of a pair is blended like the other rather
/// than branched on; a pair is skipped when its blocks, or its eight texels, are clear. Pairs
/// reaching the texture's edge, and an odd last pixel, go to drawSpanSse2.
template <Tint T, RasterBlend Blend>
long drawLinearPairsSse2(const Target& t, const Source& src, int x0, int x1, int64_t u, int64_t v, int64_t du,
                         int64_t dv, const SDL_Color& tint)
{
    long drawn = 0;
    const unsigned maxX = unsigned(src.w - 1), maxY = unsigned(src.h - 1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint2 = _mm_setr_epi16(short(tint.r), short(tint.g), short(tint.b), short(tint.a),
                                         short(tint.r), short(tint.g), short(tint.b), short(tint.a));
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i alphaLanes255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const int64_t half = int64_t(1) << (kFracBits - 1);
    int x = x0;
    for (; x + 2 <= x1; x += 2, u += 2 * du, v += 2 * dv) {
        const int64_t uqA = u - half, vqA = v - half, uqB = uqA + du, vqB = vqA + dv;
        const int iuA = int(uqA >> kFracBits), ivA = int(vqA >> kFracBits);
        const int iuB = int(uqB >> kFracBits), ivB = int(vqB >> kFracBits);
        if (!(unsigned(iuA) < maxX && unsigned(ivA) < maxY && unsigned(iuB) < maxX && unsigned(ivB) < maxY)) {
            drawn += drawSpanSse2<true, T, Blend>(t, src, x, x + 2, u, v, du, dv, tint);
            continue;
        }
        if (src.blocks && !src.blocks[(ivA >> 3) * src.blocksWide + (iuA >> 3)] &&
            !src.blocks[(ivB >> 3) * src.blocksWide + (iuB >> 3)])
            continue;
        // Each pixel's four texels: two pairs side by side, one row under the other.
        const uint8_t* atA = src.pixels + size_t(ivA) * size_t(src.pitch) + size_t(iuA) * 4;
        const uint8_t* atB = src.pixels + size_t(ivB) * size_t(src.pitch) + size_t(iuB) * 4;
        const __m128i a0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atA));
        const __m128i a1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atA + src.pitch));
        const __m128i b0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atB));
        const __m128i b1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(atB + src.pitch));
        // All eight clear: both come out with alpha 0.
        const __m128i any = _mm_or_si128(_mm_or_si128(a0, a1), _mm_or_si128(b0, b1));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) & 0x88) == 0x88) continue;
        // Across first, both rows at once: [p00 p01] and [p10 p11].
        const __m128i pa = _mm_unpacklo_epi32(a0, a1), pb = _mm_unpacklo_epi32(b0, b1);
        const __m128i rowsA = lerp8(_mm_unpacklo_epi8(pa, zero), _mm_unpackhi_epi8(pa, zero),
                                    _mm_set1_epi16(short(uint32_t(uqA >> (kFracBits - 8)) & 255u)));
        const __m128i rowsB = lerp8(_mm_unpacklo_epi8(pb, zero), _mm_unpackhi_epi8(pb, zero),
                                    _mm_set1_epi16(short(uint32_t(uqB >> (kFracBits - 8)) & 255u)));
        const int fvA = int(uint32_t(vqA >> (kFracBits - 8)) & 255u),
                  fvB = int(uint32_t(vqB >> (kFracBits - 8)) & 255u);
        // Down, both pixels at once: top rows [A B], bottom rows [A B].
        const __m128i fv = _mm_unpacklo_epi64(_mm_set1_epi16(short(fvA)), _mm_set1_epi16(short(fvB)));
        __m128i c = lerp8(_mm_unpacklo_epi64(rowsA, rowsB), _mm_unpackhi_epi64(rowsA, rowsB), fv);
        if (T != Tint::None) c = div255x8(_mm_mullo_epi16(c, tint2));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi16(c, zero));
        drawn += ((clear & 0x40) == 0) + ((clear & 0x4000) == 0);
        if (t.swap)
            c = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i sa =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        auto* out = reinterpret_cast<__m128i*>(t.row + x);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(out), zero);
        __m128i result;
        if (Blend == RasterBlend::Alpha) {
            // Alpha: sa + da * (1 - sa), with 255 standing for the source's alpha.
            const __m128i s255 = _mm_or_si128(_mm_and_si128(c, colourLanes), alphaLanes255);
            const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(s255, sa),
                                                _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), sa)));
            result = _mm_packus_epi16(div255x8(mixed), zero);
        } else {
            const __m128i added = _mm_and_si128(div255x8(_mm_mullo_epi16(c, sa)), colourLanes);
            result = _mm_adds_epu8(_mm_packus_epi16(d, zero), _mm_packus_epi16(added, zero));
        }
        _mm_storel_epi64(out, result);
    }
    if (x < x1) drawn += drawSpanSse2<true, T, Blend>(t, src, x, x1, u, v, du, dv, tint);
    return drawn;
}

/// One colour as every pixel of a uniform texture's quad shows it, blended as drawSpanSse2 blends
/// with the source's part worked out once.
struct Solid {
    __m128i alpha2; ///< alpha blend: the source (its alpha lane 255) times its alpha, for two pixels
    __m128i inv;    ///< alpha blend: 255 - the source's alpha in every lane
    __m128i added4; ///< additive: the bytes added to each of four pixels
};

bool solidColour(uint32_t texel, Tint tint, const SDL_Color& t, bool swap, Solid& out)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(texel)), zero);
    if (tint != Tint::None)
        c = div255x8(
            _mm_mullo_epi16(c, _mm_setr_epi16(short(t.r), short(t.g), short(t.b), short(t.a), 0, 0, 0, 0)));
    const int sa = _mm_extract_epi16(c, 3);
    if (sa == 0) return false;
    if (swap) c = _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2));
    const __m128i alpha = _mm_mullo_epi16(_mm_insert_epi16(c, 255, 3), _mm_set1_epi16(short(sa)));
    out.alpha2 = _mm_unpacklo_epi64(alpha, alpha);
    out.inv = _mm_set1_epi16(short(255 - sa));
    const __m128i added = _mm_insert_epi16(div255x8(_mm_mullo_epi16(c, _mm_set1_epi16(short(sa)))), 0, 3);
    out.added4 = _mm_shuffle_epi32(_mm_packus_epi16(added, zero), 0);
    return true;
}

template <RasterBlend Blend> long fillSpan(uint32_t* row, int x0, int x1, const Solid& s)
{
    const __m128i zero = _mm_setzero_si128();
    int x = x0;
    if (Blend == RasterBlend::Alpha) {
        auto mix = [&](__m128i d16) {
            return div255x8(_mm_add_epi16(s.alpha2, _mm_mullo_epi16(d16, s.inv)));
        };
        for (; x + 4 <= x1; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            const __m128i d = _mm_loadu_si128(at);
            _mm_storeu_si128(
                at, _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), mix(_mm_unpackhi_epi8(d, zero))));
        }
        for (; x < x1; ++x) {
            const __m128i d = _mm_cvtsi32_si128(int(row[x]));
            row[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), zero)));
        }
    } else {
        for (; x + 4 <= x1; x += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), s.added4));
        }
        for (; x < x1; ++x)
            row[x] = uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(row[x])), s.added4)));
    }
    return x1 - x0;
}
#endif

using SpanFn = long (*)(const Target&, const Source&, int, int, int64_t, int64_t, int64_t, int64_t,
                        const SDL_Color&);

template <bool Linear, Tint T> SpanFn pickBlend(RasterBlend blend)
{
#if defined(__SSE2__)
    if (Linear)
        return blend == RasterBlend::Additive ? &drawLinearPairsSse2<T, RasterBlend::Additive>
                                              : &drawLinearPairsSse2<T, RasterBlend::Alpha>;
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

bool isUniform(const SDL_Surface* texture, uint32_t& texel)
{
    if (!texture || !texture->pixels || texture->format->BytesPerPixel != 4 || texture->w <= 0 ||
        texture->h <= 0)
        return false;
    const auto* base = static_cast<const uint8_t*>(texture->pixels);
    std::memcpy(&texel, base, 4);
    for (int y = 0; y < texture->h; ++y) {
        const auto* row = base + size_t(y) * size_t(texture->pitch);
        for (int x = 0; x < texture->w; ++x)
            if (std::memcmp(row + size_t(x) * 4, &texel, 4) != 0) return false;
    }
    return true;
}

void findVisibleRows(const SDL_Surface* texture, const SDL_Rect& texels, VisibleRows& rows)
{
    rows.texels = texels;
    rows.first.assign(size_t(std::max(0, texels.h)), 0);
    rows.last.assign(size_t(std::max(0, texels.h)), -1);
    if (!texture || !texture->pixels || texture->format->BytesPerPixel != 4) return;
    const uint32_t amask = texture->format->Amask ? texture->format->Amask : 0xFFFFFFFFu;
    const int x0 = std::max(0, texels.x), x1 = std::min(texture->w, texels.x + texels.w);
    for (int i = 0; i < texels.h; ++i) {
        const int y = texels.y + i;
        if (y < 0 || y >= texture->h) continue;
        const auto* row = static_cast<const uint8_t*>(texture->pixels) + size_t(y) * size_t(texture->pitch);
        auto visible = [&](int x) {
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            return (p & amask) != 0;
        };
        int first = x0;
        while (first < x1 && !visible(first))
            ++first;
        if (first == x1) continue;
        int last = x1 - 1;
        while (!visible(last))
            --last;
        rows.first[size_t(i)] = first;
        rows.last[size_t(i)] = last;
    }
    // A sample reads a texel from half a texel before it to half after; with half a texel to spare,
    // each row's reach is the box from (first - 1, row - 1) to (last + 2, row + 2). Their hull, by
    // the monotone chain.
    std::vector<SDL_FPoint> points;
    for (int i = 0; i < texels.h; ++i)
        if (rows.first[size_t(i)] <= rows.last[size_t(i)]) {
            const float y = float(texels.y + i);
            const float x0 = float(rows.first[size_t(i)] - 1), x1 = float(rows.last[size_t(i)] + 2);
            points.insert(points.end(), {{x0, y - 1.f}, {x1, y - 1.f}, {x0, y + 2.f}, {x1, y + 2.f}});
        }
    std::sort(points.begin(), points.end(), [](const SDL_FPoint& a, const SDL_FPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto turn = [](const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
        return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
    };
    rows.hull.clear();
    if (points.size() < 3) {
        rows.hull = points;
        return;
    }
    std::vector<SDL_FPoint> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    rows.hull = hull;
}

bool sampledTexels(const RasterQuad& q, int texW, int texH, SDL_Rect& texels)
{
    if (texW <= 0 || texH <= 0) return false;
    double uLo = 1e300, uHi = -1e300, vLo = 1e300, vHi = -1e300;
    for (const SDL_FPoint& t : q.texCoord) {
        uLo = std::min(uLo, t.x * double(texW));
        uHi = std::max(uHi, t.x * double(texW));
        vLo = std::min(vLo, t.y * double(texH));
        vHi = std::max(vHi, t.y * double(texH));
    }
    // Written so that NaN fails too.
    if (!(uLo >= 0.0 && vLo >= 0.0 && uHi <= texW && vHi <= texH)) return false;
    // A sample reads the texel under it and its neighbours half a texel on.
    const int x0 = std::max(0, int(std::floor(uLo)) - 1), x1 = std::min(texW, int(std::ceil(uHi)) + 1);
    const int y0 = std::max(0, int(std::floor(vLo)) - 1), y1 = std::min(texH, int(std::ceil(vHi)) + 1);
    texels = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

namespace {

/// Where the rows' reach lands, row by row, within the texels `want`.
template <typename Land>
void boundsByRows(const VisibleRows& rows, const SDL_Rect& want, double tu0, double tv0, Land&& land)
{
    const SDL_Rect& have = rows.texels;
    for (int i = want.y - have.y; i < want.y - have.y + want.h; ++i) {
        const int first = std::max(rows.first[size_t(i)], want.x);
        const int last = std::min(rows.last[size_t(i)], want.x + want.w - 1);
        if (first > last) continue;
        // A sample reads a texel from half a texel before it to half after; with half a texel to
        // spare, what lies between the row's ends lands between where they do.
        const double v = have.y + i;
        for (double du : {first - 1.0 - tu0, last + 2.0 - tu0})
            for (double dv : {v - 1.0 - tv0, v + 2.0 - tv0}) {
                land(du, dv);
            }
    }
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

bool visibleBounds(const RasterQuad& q, int texW, int texH, const VisibleRows& rows, SDL_Rect& bounds)
{
    SDL_Rect want;
    if (!sampledTexels(q, texW, texH, want)) return false;
    const SDL_Rect& have = rows.texels;
    if (want.x < have.x || want.y < have.y || want.x + want.w > have.x + have.w ||
        want.y + want.h > have.y + have.h || rows.first.size() != size_t(have.h) ||
        rows.last.size() != size_t(have.h))
        return false;
    // Texel (u, v) lands at p0 + m (u - u0, v - v0), m = [edges] inverse([texture edges]).
    const double tu0 = q.texCoord[0].x * double(texW), tv0 = q.texCoord[0].y * double(texH);
    const double a = q.texCoord[1].x * double(texW) - tu0, b = q.texCoord[3].x * double(texW) - tu0;
    const double c = q.texCoord[1].y * double(texH) - tv0, d = q.texCoord[3].y * double(texH) - tv0;
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-9)) return false;
    const double px = q.position[0].x, py = q.position[0].y;
    const double e1x = q.position[1].x - px, e1y = q.position[1].y - py;
    const double e3x = q.position[3].x - px, e3y = q.position[3].y - py;
    const double m00 = (e1x * d - e3x * c) / det, m01 = (e3x * a - e1x * b) / det;
    const double m10 = (e1y * d - e3y * c) / det, m11 = (e3y * a - e1y * b) / det;
    if (!std::isfinite(m00 + m01 + m10 + m11 + px + py)) return false;
    double xLo = 1e300, xHi = -1e300, yLo = 1e300, yHi = -1e300;
    auto land = [&](double du, double dv) {
        const double x = px + m00 * du + m01 * dv, y = py + m10 * du + m11 * dv;
        xLo = std::min(xLo, x);
        xHi = std::max(xHi, x);
        yLo = std::min(yLo, y);
        yHi = std::max(yHi, y);
    };
    if (sameRect(want, have)) {
        // The box of a convex outline's image is that of its corners'.
        for (const SDL_FPoint& p : rows.hull)
            land(p.x - tu0, p.y - tv0);
    } else {
        boundsByRows(rows, want, tu0, tv0, land);
    }
    if (xLo > xHi) {
        bounds = SDL_Rect{0, 0, 0, 0}; // nothing visible
        return true;
    }
    auto whole = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    const int x0 = whole(std::floor(xLo)) - 1, y0 = whole(std::floor(yLo)) - 1;
    const int x1 = whole(std::ceil(xHi)) + 1, y1 = whole(std::ceil(yHi)) + 1;
    bounds = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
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
    // A texture of one texel value gives that value at every sample, filtered or not.
    Solid solid;
    const bool uniform = q.uniformTexel != nullptr;
    if (uniform && !solidColour(*q.uniformTexel, tint, q.tint, t.swap, solid)) return 0;
    const auto fill =
        q.blend == RasterBlend::Additive ? &fillSpan<RasterBlend::Additive> : &fillSpan<RasterBlend::Alpha>;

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
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * target->pitch);
        if (uniform) {
            drawn += fill(row, from, to, solid);
            continue;
        }
        // Texture coordinates at the span's own first pixel, then stepped: the same values whatever
        // the clip, so a quad drawn in pieces draws the same pixels.
        const double cx = x0 + 0.5;
        const double s = sa + sdx * cx, tt = ta + tdx * cx;
        int64_t u = std::llround((u0 + us * s + ut * tt) * kOne),
                v = std::llround((v0 + vs * s + vt * tt) * kOne);
        u += du * (from - x0);
        v += dv * (from - x0);
        t.row = row;
        drawn += span(t, src, from, to, u, v, du, dv, q.tint);
    }
    return drawn;
}

} // namespace engine
