#include "core/src/text_edit/layout/text_color.hpp"

#include <algorithm>
#include <cstddef>

namespace quorvane::core::text_edit::layout {

namespace {

float clamp_unit(float value) {
    // std::clamp keeps a NaN; a NaN component shows as 0.
    if (!(value >= 0.0f)) {
        return 0.0f;
    }
    return std::min(value, 1.0f);
}

std::array<float, 3> from_cmyk(float c, float m, float y, float k) {
    return {
        clamp_unit((1 - c) * (1 - k)),
        clamp_unit((1 - m) * (1 - k)),
        clamp_unit((1 - y) * (1 - k))};
}

} // namespace

bool operator==(const TextColor& a, const TextColor& b) {
    if (a.value.index() != b.value.index()) {
        return false;
    }
    if (const auto* x = std::get_if<GrayColor>(&a.value)) {
        return x->level == std::get<GrayColor>(b.value).level;
    }
    if (const auto* x = std::get_if<RgbColor>(&a.value)) {
        const auto& y = std::get<RgbColor>(b.value);
        return x->r == y.r && x->g == y.g && x->b == y.b;
    }
    if (const auto* x = std::get_if<CmykColor>(&a.value)) {
        const auto& y = std::get<CmykColor>(b.value);
        return x->c == y.c && x->m == y.m && x->y == y.y && x->k == y.k;
    }
    const auto& x = std::get<NamedColor>(a.value);
    const auto& y = std::get<NamedColor>(b.value);
    return x.space == y.space && x.components == y.components && x.pattern == y.pattern;
}

std::array<float, 3> text_color_to_rgb(const TextColor& color) {
    if (const auto* gray = std::get_if<GrayColor>(&color.value)) {
        const float level = clamp_unit(gray->level);
        return {level, level, level};
    }
    if (const auto* rgb = std::get_if<RgbColor>(&color.value)) {
        return {clamp_unit(rgb->r), clamp_unit(rgb->g), clamp_unit(rgb->b)};
    }
    if (const auto* cmyk = std::get_if<CmykColor>(&color.value)) {
        return from_cmyk(cmyk->c, cmyk->m, cmyk->y, cmyk->k);
    }
    const auto& named = std::get<NamedColor>(color.value);
    const std::vector<float>& v = named.components;
    switch (v.size()) {
    case 1: {
        const float grey = 1 - clamp_unit(v[0]);
        return {grey, grey, grey};
    }
    case 3:
        return {clamp_unit(v[0]), clamp_unit(v[1]), clamp_unit(v[2])};
    case 4:
        return from_cmyk(v[0], v[1], v[2], v[3]);
    default:
        return {0, 0, 0};
    }
}

} // namespace quorvane::core::text_edit::layout
