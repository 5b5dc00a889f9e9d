/*
 * Holds the rectangle and affine transform arithmetic, and converts points, sizes and rectangles
 * to and from brace text. The rectangle operations work on minimum and maximum edges and turn the
 * result back into origin and size. Parsing goes through one number scanner that ignores the
 * punctuation, so each reader only checks that enough numbers were found.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

// An empty rectangle is not skipped: the union of Rect::ZERO and {10,10,5,5} is {0,0,15,15}.
Rect Rect::unionWith(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const
{
    float minX = std::max(getMinX(), r.getMinX()), minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX()), maxY = std::min(getMaxY(), r.getMaxY());
    // Rectangles that only share an edge do not intersect: {0,0,10,10} and {10,0,5,5} give ZERO.
    if (maxX <= minX || maxY <= minY) return Rect::ZERO;
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation or mirroring can make any corner the outermost, so all four are mapped. The result
    // is the upright box around them: a 2 by 2 square turned 45 degrees gives one about 2.83 wide.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    // Applies this transform first, then o. Scaling by 2 and then moving by 10 takes x = 3 to 16;
    // the opposite order gives 26.
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverse() const
{
    float det = a * d - b * c;
    // A zero determinant flattens the plane and cannot be undone. Callers get IDENTITY and no
    // other sign of failure.
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    // For scale 2 and tx 10, det is 4, giving scale 0.5 and tx -5, which takes 16 back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

namespace {
// Pulls every decimal number out of text such as "{{1,2},{3,4}}".
std::vector<float> numbersIn(const std::string& text)
{
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is not a number; without this step past it the loop would never
            // end.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}
} // namespace

Vec2 PointFromString(const std::string& text)
{
    auto n = numbersIn(text);
    // Braces are not checked and surplus numbers are ignored; "{5}" has too few and gives a
    // default Vec2.
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size SizeFromString(const std::string& text)
{
    auto n = numbersIn(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect RectFromString(const std::string& text)
{
    auto n = numbersIn(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

std::string StringFromPoint(const Vec2& p)
{
    char buf[96];
    // %g keeps six significant digits, so 1234567 is written as 1.23457e+06 and does not read back
    // exactly.
    std::snprintf(buf, sizeof buf, "{%g,%g}", p.x, p.y);
    return buf;
}

std::string StringFromSize(const Size& s)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "{%g,%g}", s.width, s.height);
    return buf;
}

std::string StringFromRect(const Rect& r)
{
    // Gives the nested form {{x,y},{w,h}}, whose four numbers RectFromString takes in the same
    // order.
    return "{" + StringFromPoint(r.origin) + "," + StringFromSize(r.size) + "}";
}

} // namespace engine
