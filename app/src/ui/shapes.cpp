#include "app/src/ui/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvane::app::ui {

std::uint8_t corner_radius_byte(float radius) {
    if (!std::isfinite(radius)) {
        return radius > 0 ? 255 : 0;
    }
    return static_cast<std::uint8_t>(std::clamp(std::lround(radius), 0L, 255L));
}

CornerRadius clamp_corner_radius(Rect rect, CornerRadius r) {
    const auto non_negative = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    r = {non_negative(r.nw), non_negative(r.ne), non_negative(r.sw), non_negative(r.se)};
    const float w = std::max(rect.width(), 0.0f);
    const float h = std::max(rect.height(), 0.0f);
    float factor = 1.0f;
    const auto limit = [&factor](float side, float a, float b) {
        if (a + b > side) {
            factor = std::min(factor, a + b > 0 ? side / (a + b) : 0.0f);
        }
    };
    limit(w, r.nw, r.ne);
    limit(w, r.sw, r.se);
    limit(h, r.nw, r.sw);
    limit(h, r.ne, r.se);
    if (factor < 1.0f) {
        r = {r.nw * factor, r.ne * factor, r.sw * factor, r.se * factor};
    }
    return r;
}

CornerRadius shrink_corner_radius(CornerRadius r, float amount) {
    const auto f = [amount](float v) { return std::max(v - amount, 0.0f); };
    return {f(r.nw), f(r.ne), f(r.sw), f(r.se)};
}

std::vector<Vec2> rounded_rect_outline(Rect rect, CornerRadius radius, int segments_per_corner) {
    const CornerRadius r = clamp_corner_radius(rect, radius);
    const int n = std::max(segments_per_corner, 2);
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(4 * n));
    constexpr float pi = std::numbers::pi_v<float>;
    const auto corner = [&](Vec2 corner_point, Vec2 center, float radius_here, float a0) {
        if (radius_here <= 0.0f) {
            points.push_back(corner_point);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const float a = a0 + (pi / 2.0f) * static_cast<float>(i) / static_cast<float>(n - 1);
            points.push_back(
                {center.x + radius_here * std::cos(a), center.y + radius_here * std::sin(a)});
        }
    };
    corner(rect.left_top(), {rect.min.x + r.nw, rect.min.y + r.nw}, r.nw, pi);
    corner(rect.right_top(), {rect.max.x - r.ne, rect.min.y + r.ne}, r.ne, 1.5f * pi);
    corner(rect.right_bottom(), {rect.max.x - r.se, rect.max.y - r.se}, r.se, 0.0f);
    corner(rect.left_bottom(), {rect.min.x + r.sw, rect.max.y - r.sw}, r.sw, 0.5f * pi);
    return points;
}

std::vector<std::pair<Vec2, Vec2>>
dash_segments(const std::vector<Vec2>& points, bool closed, float dash, float gap) {
    std::vector<std::pair<Vec2, Vec2>> out;
    if (points.size() < 2 || !(dash > 0.0f) || !(gap >= 0.0f) || !std::isfinite(dash) ||
        !std::isfinite(gap)) {
        return out;
    }
    bool drawing = true;       // inside a dash (else inside a gap)
    float left_in_part = dash; // length left in the current dash or gap
    const std::size_t count = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        const float length = (b - a).length();
        if (!(length > 0.0f)) {
            continue;
        }
        const Vec2 dir = (b - a) / length;
        float pos = 0.0f;
        while (pos < length) {
            const float step = std::min(left_in_part, length - pos);
            if (drawing) {
                const Vec2 start = a + dir * pos;
                // A dash that runs on across a corner is one piece per side.
                out.emplace_back(start, a + dir * (pos + step));
            }
            pos += step;
            left_in_part -= step;
            if (left_in_part <= 0.0f) {
                drawing = !drawing;
                left_in_part = drawing ? dash : gap;
                if (!drawing && gap == 0.0f) {
                    drawing = true;
                    left_in_part = dash;
                }
            }
        }
    }
    return out;
}

} // namespace quorvane::app::ui
