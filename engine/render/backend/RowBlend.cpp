/*
 * Blends a row of pixels over another by the source's alpha. With SSE2 it takes four at a time,
 * skipping the arithmetic for groups wholly clear or wholly opaque; blendPixel does the remainder,
 * or the whole row without SSE2. Both paths must round alike, or a pixel's colour would depend on
 * its place in the row.
 */
#include "engine/render/backend/RowBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

inline uint32_t blendPixel(uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    // The formula alone would darken a white target here: 255 * 255 / 256 gives 254.
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 255u, dc = (d >> shift) & 255u;
        // With alpha 128, 200 over 100 gives 100 + 49 = 149. The sum never passes 254, so no
        // channel carries into the next.
        out |= (((sc * a) >> 8) + ((dc * (255u - a)) >> 8)) << shift;
    }
    return out;
}

} // namespace

void blendRowOver(uint32_t* target, const uint32_t* source, int count)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    // Two pixels of 16-bit lanes: each channel by its pixel's alpha.
    auto blendTwo = [&](__m128i s, __m128i d) {
        // Lane 3 of each pixel holds its alpha, which is spread over that pixel's four lanes.
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // Products reach 65025, which fits 16 unsigned bits, so the shift must be the logical one.
        const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
        // A clear pixel keeps the target's, an opaque one is the source's.
        const __m128i clear = _mm_cmpeq_epi16(a, zero), opaque = _mm_cmpeq_epi16(a, full);
        const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
        return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), mixed), kept);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alphas = _mm_srli_epi32(s, 24);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero));
        if (clear == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(target + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x)
        target[x] = blendPixel(target[x], source[x]);
}

} // namespace engine
