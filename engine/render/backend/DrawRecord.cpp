#include "engine/render/backend/DrawRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

static_assert(sizeof(DrawKey::Corner) == 20 && sizeof(DrawKey) == 112, "DrawKey must have no padding");

bool DrawKey::operator==(const DrawKey& o) const
{
    return std::memcmp(this, &o, sizeof(DrawKey)) == 0;
}

namespace {

// Corners closer than this are taken as equal: a rotation of 180 degrees leaves sines of 1e-7.
constexpr float kAxisEpsilon = 1.f / 1024.f;
// Coordinates beyond this never reach an int conversion.
constexpr float kLimit = float(1 << 20);
// SDL's software blitter crashes on copies wider than 32767 pixels once clipped; rectangles reaching
// beyond this go down as triangles (in pieces).
constexpr float kRectLimit = 16384.f;

bool near(float a, float b)
{
    return std::fabs(a - b) <= kAxisEpsilon;
}

bool texel(float t, int size, int& out)
{
    const float f = t * float(size);
    const float r = std::round(f);
    if (!(std::fabs(f - r) <= 1e-3f)) return false;
    out = int(r);
    return true;
}

int clampToInt(float v)
{
    if (!(v > -kLimit)) return -int(kLimit); // NaN lands here too
    if (!(v < kLimit)) return int(kLimit);
    return int(v);
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool empty(const SDL_Rect& r)
{
    return r.w <= 0 || r.h <= 0;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

long long area(const SDL_Rect& r)
{
    return empty(r) ? 0 : (long long)r.w * r.h;
}

uint64_t hashKey(const DrawKey& key)
{
    // 64-bit multiply-xorshift over the key's 28 words.
    uint32_t words[sizeof(DrawKey) / 4];
    std::memcpy(words, &key, sizeof(DrawKey));
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t w : words) {
        h ^= w;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

// Corners bl, br, tr, tl: the bottom and top edges horizontal, the sides vertical.
template <typename CornerAt> bool axisAligned(CornerAt at)
{
    return near(at(0).y, at(1).y) && near(at(3).y, at(2).y) && near(at(0).x, at(3).x) &&
           near(at(1).x, at(2).x);
}

// Merges rectangles that overlap or that lose nothing by merging, then the cheapest pairs
// until at most maxRects are left.
void mergeRects(std::vector<SDL_Rect>& rects, size_t maxRects)
{
    if (rects.size() > maxRects * 4) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& r : rects)
            all = unite(all, r);
        rects.assign(1, all);
        return;
    }
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect u = unite(rects[i], rects[j]);
                if (overlaps(rects[i], rects[j]) || area(u) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (rects.size() > maxRects) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long growth = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
    }
}

} // namespace

bool isAxisAligned(const SDL_Vertex (&c)[4])
{
    return axisAligned([&](int k) { return c[k].position; });
}

bool quadAsRectangle(const SDL_Vertex (&c)[4], int texW, int texH, SDL_Rect& source, SDL_FRect& target,
                     int& flip)
{
    if (!isAxisAligned(c)) return false;
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&c[k].color, &c[0].color, sizeof(SDL_Color)) != 0) return false;
    const float x0 = c[0].position.x, x1 = c[1].position.x;
    const float y0 = c[0].position.y, y3 = c[3].position.y;
    const float left = std::min(x0, x1), right = std::max(x0, x1);
    const float top = std::min(y0, y3), bottom = std::max(y0, y3);
    // Written so that NaN fails too.
    if (!(right - left > 0.f) || !(bottom - top > 0.f)) return false;
    if (!(left >= -kRectLimit && right <= kRectLimit && top >= -kRectLimit && bottom <= kRectLimit))
        return false;
    // Widths such that x + w gives the right edge to the last bit, as the triangles had it: a GL
    // renderer adds them up again.
    auto span = [](float from, float to) {
        const float inf = std::numeric_limits<float>::infinity();
        float w = to - from;
        for (int i = 0; i < 4 && from + w < to; ++i)
            w = std::nextafter(w, inf);
        for (int i = 0; i < 4 && from + w > to; ++i)
            w = std::nextafter(w, -inf);
        return w;
    };
    target = SDL_FRect{left, top, span(left, right), span(top, bottom)};
    flip = SDL_FLIP_NONE;
    source = SDL_Rect{0, 0, 0, 0};
    if (texW <= 0 || texH <= 0) return true;
    // u may change only along x, v only along y (a transposed frame is not a copy).
    if (c[0].tex_coord.x != c[3].tex_coord.x || c[1].tex_coord.x != c[2].tex_coord.x ||
        c[0].tex_coord.y != c[1].tex_coord.y || c[3].tex_coord.y != c[2].tex_coord.y)
        return false;
    const float uLeft = x0 <= x1 ? c[0].tex_coord.x : c[1].tex_coord.x;
    const float uRight = x0 <= x1 ? c[1].tex_coord.x : c[0].tex_coord.x;
    const float vTop = y3 <= y0 ? c[3].tex_coord.y : c[0].tex_coord.y;
    const float vBottom = y3 <= y0 ? c[0].tex_coord.y : c[3].tex_coord.y;
    if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
    if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
    int sx0, sx1, sy0, sy1;
    if (!texel(std::min(uLeft, uRight), texW, sx0) || !texel(std::max(uLeft, uRight), texW, sx1) ||
        !texel(std::min(vTop, vBottom), texH, sy0) || !texel(std::max(vTop, vBottom), texH, sy1))
        return false;
    if (sx0 < 0 || sy0 < 0 || sx1 > texW || sy1 > texH || sx1 <= sx0 || sy1 <= sy0) return false;
    source = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
    return true;
}

SDL_Rect snappedPixels(const SDL_FRect& r)
{
    const int x0 = clampToInt(std::ceil(r.x - 0.5f)), y0 = clampToInt(std::ceil(r.y - 0.5f));
    const int x1 = clampToInt(std::ceil(r.x + r.w - 0.5f)), y1 = clampToInt(std::ceil(r.y + r.h - 0.5f));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void finishItem(DrawItem& item, const SDL_Rect& frame)
{
    DrawKey& key = item.key;
    key.state = uint32_t(item.kind) | uint32_t(item.blend) << 8 | uint32_t(item.clipped) << 16;
    if (item.snapped && item.kind != DrawKind::Triangles && item.kind != DrawKind::Raster) {
        // The corners' places become the pixels they land on (and the mirroring they gave).
        const SDL_Rect px = snappedPixels(item.target);
        for (DrawKey::Corner& c : key.corner)
            c.x = c.y = 0.f;
        key.corner[0].x = float(px.x);
        key.corner[0].y = float(px.y);
        key.corner[1].x = float(px.w);
        key.corner[1].y = float(px.h);
        key.state |= uint32_t(item.flip) << 24;
    }
    if (item.clipped) {
        key.clip[0] = item.clip.x;
        key.clip[1] = item.clip.y;
        key.clip[2] = item.clip.w;
        key.clip[3] = item.clip.h;
    }
    // A pixel of margin: the bounds must hold whatever either rasteriser rounds to.
    float x0, y0, x1, y1;
    if (item.kind == DrawKind::Triangles || item.kind == DrawKind::Raster) {
        x0 = y0 = kLimit;
        x1 = y1 = -kLimit;
        for (const DrawKey::Corner& c : key.corner) {
            // NaN fails every comparison: such a quad gets the whole frame.
            if (!(c.x > -kLimit && c.x < kLimit && c.y > -kLimit && c.y < kLimit)) {
                x0 = y0 = -kLimit;
                x1 = y1 = kLimit;
                break;
            }
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
    } else {
        x0 = item.target.x;
        y0 = item.target.y;
        x1 = item.target.x + item.target.w;
        y1 = item.target.y + item.target.h;
    }
    const int ix0 = clampToInt(std::floor(x0)) - 1, iy0 = clampToInt(std::floor(y0)) - 1;
    const int ix1 = clampToInt(std::ceil(x1)) + 1, iy1 = clampToInt(std::ceil(y1)) + 1;
    SDL_Rect b{ix0, iy0, ix1 - ix0, iy1 - iy0};
    if (item.clipped) b = intersect(b, item.clip);
    item.bounds = intersect(b, frame);
    switch (item.kind) {
    case DrawKind::Triangles:
        // SDL's software renderer draws an axis-aligned pair of triangles as a scaled copy.
        item.clipSafe = !axisAligned([&](int k) { return SDL_FPoint{key.corner[k].x, key.corner[k].y}; });
        break;
    case DrawKind::Copy: {
        // Only an unscaled copy keeps its pixels when clipped; a scaled one is re-stepped.
        const SDL_Rect px = snappedPixels(item.target);
        item.clipSafe = px.w == item.source.w && px.h == item.source.h;
        break;
    }
    case DrawKind::Stretched:
    case DrawKind::Fill:
    case DrawKind::Raster: // each pixel from its own centre
        item.clipSafe = true;
        break;
    }
    item.hash = hashKey(key);
}

bool sameFrame(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now)
{
    if (before.size() != now.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (before[i].hash != now[i].hash || before[i].key != now[i].key) return false;
    return true;
}

std::vector<SDL_Rect> findDamage(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now,
                                 const SDL_Rect& frame, size_t maxRects)
{
    std::vector<SDL_Rect> rects;
    auto damage = [&](const DrawItem& item) {
        if (!empty(item.bounds)) rects.push_back(item.bounds);
    };
    auto same = [](const DrawItem& a, const DrawItem& b) { return a.hash == b.hash && a.key == b.key; };
    // A pixel outside every damaged quad is covered by matched quads only, in the same order
    // in both frames (the matching keeps order), so it keeps its colour.
    size_t head = 0;
    while (head < before.size() && head < now.size() && same(before[head], now[head]))
        ++head;
    size_t endBefore = before.size(), endNow = now.size();
    while (endBefore > head && endNow > head && same(before[endBefore - 1], now[endNow - 1])) {
        --endBefore;
        --endNow;
    }
    if (endBefore - head == endNow - head) {
        // As many quads in the middle: they pair by position (most frames: some quads moved).
        for (size_t i = head; i < endNow; ++i)
            if (!same(before[i], now[i])) {
                damage(before[i]);
                damage(now[i]);
            }
    } else {
        // Quads came or went: match each new quad to the first equal old one after the last match.
        std::unordered_map<uint64_t, std::vector<size_t>> byHash;
        for (size_t i = head; i < endBefore; ++i)
            byHash[before[i].hash].push_back(i);
        std::vector<bool> matched(endBefore - head, false);
        size_t last = head; // old quads before this index can no longer be matched
        for (size_t j = head; j < endNow; ++j) {
            bool found = false;
            auto it = byHash.find(now[j].hash);
            if (it != byHash.end()) {
                for (size_t i : it->second) {
                    if (i < last || matched[i - head]) continue;
                    if (!(before[i].key == now[j].key)) continue;
                    matched[i - head] = true;
                    last = i + 1;
                    found = true;
                    break;
                }
            }
            if (!found) damage(now[j]);
        }
        for (size_t i = head; i < endBefore; ++i)
            if (!matched[i - head]) damage(before[i]);
    }
    if (rects.empty()) return rects;
    mergeRects(rects, maxRects);
    // A quad that is not clip-safe must lie wholly inside or outside each rectangle.
    std::vector<const SDL_Rect*> unsafe;
    for (const DrawItem& item : now)
        if (!item.clipSafe && !empty(item.bounds)) unsafe.push_back(&item.bounds);
    bool grown = !unsafe.empty();
    while (grown) {
        grown = false;
        for (SDL_Rect& r : rects)
            for (const SDL_Rect* b : unsafe)
                if (overlaps(r, *b) && !contains(r, *b)) {
                    r = unite(r, *b);
                    grown = true;
                }
        if (grown) mergeRects(rects, maxRects);
    }
    for (SDL_Rect& r : rects)
        r = intersect(r, frame);
    rects.erase(std::remove_if(rects.begin(), rects.end(), empty), rects.end());
    return rects;
}

} // namespace engine
