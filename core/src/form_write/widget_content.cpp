#include "core/src/form_write/widget_content.hpp"

#include "core/src/form_write/content_operators.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvane::core::form_write {

namespace {

bool has_colour(const std::optional<std::vector<float>>& colour) {
    return colour.has_value() && !colour->empty();
}

void push_width(std::string& out, float width) {
    push_appearance_number(out, width);
    out += " w\n";
}

void push_mark(std::string& out, CheckMarkStyle style, float cx, float cy, float g) {
    const float lw = std::max(g / 7.0F, 0.5F);
    switch (style) {
    case CheckMarkStyle::Check:
        push_width(out, lw);
        out += "1 J\n1 j\n";
        push_path_point(out, 'm', cx - 0.45F * g, cy);
        push_path_point(out, 'l', cx - 0.1F * g, cy - 0.38F * g);
        push_path_point(out, 'l', cx + 0.48F * g, cy + 0.42F * g);
        out += "S\n";
        return;
    case CheckMarkStyle::Circle:
        push_circle_path(out, cx, cy, g / 2.0F);
        out += "f\n";
        return;
    case CheckMarkStyle::Cross:
        push_width(out, lw);
        out += "1 J\n";
        push_path_point(out, 'm', cx - g / 2.0F, cy - g / 2.0F);
        push_path_point(out, 'l', cx + g / 2.0F, cy + g / 2.0F);
        push_path_point(out, 'm', cx - g / 2.0F, cy + g / 2.0F);
        push_path_point(out, 'l', cx + g / 2.0F, cy - g / 2.0F);
        out += "S\n";
        return;
    case CheckMarkStyle::Diamond:
        push_path_point(out, 'm', cx, cy + g / 2.0F);
        push_path_point(out, 'l', cx + g / 2.0F, cy);
        push_path_point(out, 'l', cx, cy - g / 2.0F);
        push_path_point(out, 'l', cx - g / 2.0F, cy);
        out += "h\nf\n";
        return;
    case CheckMarkStyle::Square: {
        const float q = g / 2.5F;
        push_rect(out, cx - q, cy - q, 2.0F * q, 2.0F * q);
        out += "f\n";
        return;
    }
    case CheckMarkStyle::Star:
        for (int i = 0; i < 10; ++i) {
            const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0F +
                                std::numbers::pi_v<float> / 2.0F;
            const float r = (i % 2 == 0 ? 1.0F : 0.4F) * g / 2.0F;
            push_path_point(
                out, i == 0 ? 'm' : 'l', cx + r * std::cos(angle), cy + r * std::sin(angle));
        }
        out += "h\nf\n";
        return;
    }
}

} // namespace

float inset_border_width(const WidgetAppearanceTraits& traits) {
    if (!traits.border_colour) {
        return 0.0F;
    }
    const bool doubled = traits.border_style == BorderStyleKind::Beveled ||
                         traits.border_style == BorderStyleKind::Inset;
    return doubled ? 2.0F * traits.border_width : traits.border_width;
}

std::string build_check_mark_content(
    const WidgetAppearanceTraits& traits,
    CheckMarkStyle style,
    std::span<const float> colour,
    bool on,
    bool round) {
    std::string out = "q\n";
    const float w = traits.width;
    const float h = traits.height;
    const float side = std::min(w, h); // w when h is NaN
    const float cx = w / 2.0F;
    const float cy = h / 2.0F;
    if (round) {
        if (has_colour(traits.background_colour)) {
            push_colour_operator(*traits.background_colour, out, fill_operators);
            push_circle_path(out, cx, cy, side / 2.0F);
            out += "f\n";
        }
        const float b = traits.border_width;
        if (has_colour(traits.border_colour) && b > 0.0F) {
            push_colour_operator(*traits.border_colour, out, stroke_operators);
            push_width(out, b);
            push_circle_path(out, cx, cy, (side - b) / 2.0F);
            out += "S\n";
        }
    } else {
        push_background_and_border(traits, out);
    }
    if (on) {
        push_colour_operator(colour, out, fill_operators);
        push_colour_operator(colour, out, stroke_operators);
        const float g = (side - 2.0F * inset_border_width(traits)) * 0.6F;
        push_mark(out, style, cx, cy, g);
    }
    out += "Q\n";
    return out;
}

} // namespace quorvane::core::form_write
