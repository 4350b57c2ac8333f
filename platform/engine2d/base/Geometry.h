// Points, sizes, rectangles, 2D affine transforms and colours. Design space
// has its origin at the lower-left corner with y up; rotations are in degrees,
// clockwise. Plain value types; any thread.
#pragma once

#include <cmath>
#include <cstdint>

namespace e2d {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2& o) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const = default;
};

// The far edges are derived from origin and size. A negative size isn't normalised: x 0 with width
// -10 gives getMaxX() -10, and containsPoint() then fails for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect& o) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    // Edges included, as touch hit tests expect.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. The strict < makes touching edges
    // count: x ranges 0 to 10 and 10 to 20 intersect if the y ranges meet as well.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why {} serves both identity() and the fallback in
    // inverse().
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): applies o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The translation of o passes through this transform's linear part before tx and ty are
        // added: with scale 2 here and o moving x by 5, the product moves x by 10.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A zero determinant, such as a scale of 0 on one axis, flattens the plane and has no
        // inverse. The identity comes back instead, so the result alone doesn't reveal the case.
        if (det == 0.0f) return {};
        const float k = 1.0f / det;
        // The last two terms are the inverted linear part applied to (-tx, -ty). For a = d = 2 and
        // tx = 6, det is 4, k is 0.25 and the new tx is 0.25 * (0 - 2 * 6) = -3.
        return {d * k, -b * k, -c * k, a * k, k * (c * ty - d * tx), k * (b * tx - a * ty)};
    }
    // The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const = default;
};

struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

}  // namespace e2d
