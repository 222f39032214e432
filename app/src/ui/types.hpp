// Geometry of the toolkit layer. Every coordinate is in points (the window's
// logical unit); pixels appear only at the back-end, through pixels per point.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvane::app::ui {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vec2& operator+=(Vec2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    friend constexpr bool operator==(Vec2, Vec2) = default;

    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] constexpr float length_sq() const { return x * x + y * y; }
    [[nodiscard]] bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
    [[nodiscard]] static constexpr Vec2 splat(float v) { return {v, v}; }
};

[[nodiscard]] constexpr Vec2 min(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
[[nodiscard]] constexpr Vec2 max(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// An axis-aligned rectangle, min inclusive, max exclusive for hit tests.
struct Rect {
    Vec2 min{};
    Vec2 max{};

    [[nodiscard]] static constexpr Rect from_min_size(Vec2 min_corner, Vec2 size) {
        return {min_corner, min_corner + size};
    }
    [[nodiscard]] static constexpr Rect from_center_size(Vec2 center, Vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    // The empty rectangle that any union replaces.
    [[nodiscard]] static constexpr Rect nothing() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {{inf, inf}, {-inf, -inf}};
    }
    [[nodiscard]] static constexpr Rect everything() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {{-inf, -inf}, {inf, inf}};
    }

    [[nodiscard]] constexpr float width() const { return max.x - min.x; }
    [[nodiscard]] constexpr float height() const { return max.y - min.y; }
    [[nodiscard]] constexpr Vec2 size() const { return {width(), height()}; }
    [[nodiscard]] constexpr Vec2 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] constexpr float left() const { return min.x; }
    [[nodiscard]] constexpr float right() const { return max.x; }
    [[nodiscard]] constexpr float top() const { return min.y; }
    [[nodiscard]] constexpr float bottom() const { return max.y; }
    [[nodiscard]] constexpr Vec2 left_top() const { return min; }
    [[nodiscard]] constexpr Vec2 right_top() const { return {max.x, min.y}; }
    [[nodiscard]] constexpr Vec2 left_bottom() const { return {min.x, max.y}; }
    [[nodiscard]] constexpr Vec2 right_bottom() const { return max; }
    [[nodiscard]] constexpr bool is_positive() const { return max.x > min.x && max.y > min.y; }
    [[nodiscard]] constexpr bool is_negative() const { return max.x < min.x || max.y < min.y; }
    [[nodiscard]] bool is_finite() const { return min.is_finite() && max.is_finite(); }
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    [[nodiscard]] constexpr bool contains_rect(Rect r) const {
        return r.min.x >= min.x && r.min.y >= min.y && r.max.x <= max.x && r.max.y <= max.y;
    }
    [[nodiscard]] constexpr bool intersects(Rect r) const {
        return min.x < r.max.x && r.min.x < max.x && min.y < r.max.y && r.min.y < max.y;
    }
    [[nodiscard]] constexpr Rect intersect(Rect r) const {
        return {ui::max(min, r.min), ui::min(max, r.max)};
    }
    [[nodiscard]] constexpr Rect union_with(Rect r) const {
        return {ui::min(min, r.min), ui::max(max, r.max)};
    }
    [[nodiscard]] constexpr Rect expand(float amount) const {
        return {min - Vec2::splat(amount), max + Vec2::splat(amount)};
    }
    [[nodiscard]] constexpr Rect expand2(Vec2 amount) const { return {min - amount, max + amount}; }
    [[nodiscard]] constexpr Rect shrink(float amount) const { return expand(-amount); }
    [[nodiscard]] constexpr Rect translate(Vec2 d) const { return {min + d, max + d}; }
    // The point of the rectangle nearest to p.
    [[nodiscard]] constexpr Vec2 clamp(Vec2 p) const {
        return {
            std::clamp(p.x, min.x, std::max(min.x, max.x)),
            std::clamp(p.y, min.y, std::max(min.y, max.y))};
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

enum class Align : std::uint8_t { Min, Center, Max };

struct Align2 {
    Align x = Align::Min;
    Align y = Align::Min;
    friend constexpr bool operator==(Align2, Align2) = default;

    static constexpr Align2 left_top() { return {Align::Min, Align::Min}; }
    static constexpr Align2 center_top() { return {Align::Center, Align::Min}; }
    static constexpr Align2 right_top() { return {Align::Max, Align::Min}; }
    static constexpr Align2 left_center() { return {Align::Min, Align::Center}; }
    static constexpr Align2 center_center() { return {Align::Center, Align::Center}; }
    static constexpr Align2 right_center() { return {Align::Max, Align::Center}; }
    static constexpr Align2 left_bottom() { return {Align::Min, Align::Max}; }
    static constexpr Align2 center_bottom() { return {Align::Center, Align::Max}; }
    static constexpr Align2 right_bottom() { return {Align::Max, Align::Max}; }
};

// Where a span of `size` sits inside [lo, hi) for an alignment.
[[nodiscard]] constexpr float align_in_range(Align a, float lo, float hi, float size) {
    switch (a) {
    case Align::Min:
        return lo;
    case Align::Center:
        return (lo + hi - size) * 0.5f;
    case Align::Max:
        return hi - size;
    }
    return lo;
}

// A rectangle of `size` placed inside `frame` by the alignment.
[[nodiscard]] constexpr Rect align_size_within_rect(Align2 align, Vec2 size, Rect frame) {
    return Rect::from_min_size(
        {align_in_range(align.x, frame.min.x, frame.max.x, size.x),
         align_in_range(align.y, frame.min.y, frame.max.y, size.y)},
        size);
}

// Margins of the four sides, in points.
struct Margin {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    [[nodiscard]] static constexpr Margin same(float v) { return {v, v, v, v}; }
    [[nodiscard]] static constexpr Margin symmetric(float x, float y) { return {x, x, y, y}; }
    [[nodiscard]] constexpr Vec2 sum() const { return {left + right, top + bottom}; }
    friend constexpr bool operator==(Margin, Margin) = default;
};

[[nodiscard]] constexpr Rect shrink_by(Rect r, Margin m) {
    return {{r.min.x + m.left, r.min.y + m.top}, {r.max.x - m.right, r.max.y - m.bottom}};
}
[[nodiscard]] constexpr Rect expand_by(Rect r, Margin m) {
    return {{r.min.x - m.left, r.min.y - m.top}, {r.max.x + m.right, r.max.y + m.bottom}};
}

} // namespace quorvane::app::ui
