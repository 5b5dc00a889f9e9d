/*
 * Holds small value types for positions, extents, colours and transforms; they own no memory and
 * copy member by member. Vec2 and Size are the building blocks: Rect stores one of each and works
 * out its edges on demand, so moving the origin or changing the size needs no further update.
 * AffineTransform maps points through six coefficients whose defaults leave a point unchanged.
 * Comparison between values is exact and done component by component.
 */
#pragma once
// 2-D vectors, sizes, rectangles, affine transforms and their text forms.
#include <cmath>
#include <string>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // No tolerance for rounding: values reached by different arithmetic can differ in the last bit
    // and compare unequal, and a NaN component makes a vector unequal even to itself.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for ordering distances: (3,4) gives 25 here and 5
    // from length().
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const
    {
        // A zero vector has no direction, and dividing by its length would give NaN, so the test
        // below returns (0,0) for it. For (3,4) l is 5 and the result is (0.6,0.8).
        float l = length();
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    /// Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
    // Only declared here, since Vec2 is still incomplete inside its own body; the values are
    // defined outside the class.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    // The edge helpers expect sizes that are not negative: with x 0 and width -2 the maximum is
    // -2, left of the minimum, and containsPoint() can match nothing.
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    /// Inclusive on all edges.
    bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const
    {
        // Looks for a gap along either axis and negates the answer. The comparisons are strict, so
        // rectangles that merely touch count as intersecting: x ranges 0..10 and 10..20 share the
        // edge 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// Smallest rectangle holding both.
    Rect unionWith(const Rect& r) const;
    /// Overlap of both; a zero rectangle when they do not overlap.
    Rect intersection(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};

/// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // Keep this member order: translation() fills the struct by position, so swapping two members
    // would silently change its meaning.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;
    /// this then other: (other ∘ this).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    // The linear part stays the identity and only the offset is set: translation(5,2) moves (1,1)
    // to (6,3).
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static const AffineTransform IDENTITY;
};

struct Color3B {
    // Channels start at full, so a default colour is white, not black.
    unsigned char r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(unsigned char r_, unsigned char g_, unsigned char b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_)
        : r(r_), g(g_), b(b_), a(a_)
    {
    }
    // Color3B carries no alpha, so the caller has to supply it.
    Color4B(const Color3B& c, unsigned char a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK;
};

/// Parsers for the text forms "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; malformed text gives zeros.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);
std::string StringFromPoint(const Vec2& p);
std::string StringFromSize(const Size& s);
std::string StringFromRect(const Rect& r);

} // namespace engine
