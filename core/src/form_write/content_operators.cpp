#include "core/src/form_write/content_operators.hpp"

#include "core/src/pdf/serialize.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::core::form_write {

namespace {

void push_line(std::string& out, std::initializer_list<float> operands, std::string_view op) {
    for (const float v : operands) {
        push_appearance_number(out, v);
        out.push_back(' ');
    }
    out += op;
    out.push_back('\n');
}

bool has_components(const std::optional<std::vector<float>>& colour) {
    return colour.has_value() && !colour->empty();
}

} // namespace

void push_appearance_number(std::string& out, float value) {
    float rounded = std::round(value * 1000.0F) / 1000.0F;
    if (!std::isfinite(rounded)) {
        rounded = value;
    }
    pdf::push_pdf_number(out, 3, rounded);
}

void push_colour_operator(std::span<const float> colour, std::string& out, ColourOperators ops) {
    std::string_view op;
    switch (colour.size()) {
    case 1:
        op = ops.grey;
        break;
    case 3:
        op = ops.rgb;
        break;
    case 4:
        op = ops.cmyk;
        break;
    default:
        return;
    }
    for (const float c : colour) {
        // NaN compares false both ways and is written as 0.
        push_appearance_number(out, c < 0.0F ? 0.0F : c > 1.0F ? 1.0F : c);
        out.push_back(' ');
    }
    out += op;
    out.push_back('\n');
}

void push_rect(std::string& out, float x, float y, float w, float h) {
    push_line(out, {x, y, w > 0.0F ? w : 0.0F, h > 0.0F ? h : 0.0F}, "re");
}

void push_path_point(std::string& out, char op, float x, float y) {
    push_line(out, {x, y}, std::string_view(&op, 1));
}

void push_bevel_polygon(std::string& out, float grey, BevelSide side, float b, float w, float h) {
    const float level[] = {grey};
    push_colour_operator(level, out, fill_operators);
    struct Point {
        float x;
        float y;
    };
    const Point upper_left[] = {
        {b, b},
        {b, h - b},
        {w - b, h - b},
        {w - 2 * b, h - 2 * b},
        {2 * b, h - 2 * b},
        {2 * b, 2 * b}};
    const Point lower_right[] = {
        {w - b, h - b},
        {w - b, b},
        {b, b},
        {2 * b, 2 * b},
        {w - 2 * b, 2 * b},
        {w - 2 * b, h - 2 * b}};
    const Point* points = side == BevelSide::UpperLeft ? upper_left : lower_right;
    push_path_point(out, 'm', points[0].x, points[0].y);
    for (int i = 1; i < 6; ++i) {
        push_path_point(out, 'l', points[i].x, points[i].y);
    }
    out += "f\n";
}

void push_circle_path(std::string& out, float cx, float cy, float r) {
    const float k = 0.5522848F * r;
    push_path_point(out, 'm', cx + r, cy);
    push_line(out, {cx + r, cy + k, cx + k, cy + r, cx, cy + r}, "c");
    push_line(out, {cx - k, cy + r, cx - r, cy + k, cx - r, cy}, "c");
    push_line(out, {cx - r, cy - k, cx - k, cy - r, cx, cy - r}, "c");
    push_line(out, {cx + k, cy - r, cx + r, cy - k, cx + r, cy}, "c");
    out += "h\n";
}

void push_background_and_border(const WidgetAppearanceTraits& traits, std::string& out) {
    const float w = traits.width;
    const float h = traits.height;
    if (has_components(traits.background_colour)) {
        push_colour_operator(*traits.background_colour, out, fill_operators);
        push_line(out, {0.0F, 0.0F, w, h}, "re");
        out += "f\n";
    }
    const float b = traits.border_width;
    if (!has_components(traits.border_colour) || !(b > 0.0F)) {
        return;
    }
    const float half = b / 2.0F;
    push_colour_operator(*traits.border_colour, out, stroke_operators);
    push_line(out, {b}, "w");
    switch (traits.border_style) {
    case BorderStyleKind::Underline:
        push_path_point(out, 'm', 0.0F, half);
        push_path_point(out, 'l', w, half);
        out += "S\n";
        return;
    case BorderStyleKind::Dashed:
        out += "[3] 0 d\n";
        push_rect(out, half, half, w - b, h - b);
        out += "S\n";
        out += "[] 0 d\n";
        return;
    case BorderStyleKind::Solid:
    case BorderStyleKind::Beveled:
    case BorderStyleKind::Inset:
        push_rect(out, half, half, w - b, h - b);
        out += "S\n";
        break;
    }
    if (traits.border_style == BorderStyleKind::Beveled) {
        push_bevel_polygon(out, 1.0F, BevelSide::UpperLeft, b, w, h);
        push_bevel_polygon(out, 0.5F, BevelSide::LowerRight, b, w, h);
    } else if (traits.border_style == BorderStyleKind::Inset) {
        push_bevel_polygon(out, 0.5F, BevelSide::UpperLeft, b, w, h);
        push_bevel_polygon(out, 0.75F, BevelSide::LowerRight, b, w, h);
    }
}

std::string encode_winansi_text(std::string_view utf8, WinAnsiByte winansi_byte) {
    std::string out;
    for (const char32_t c : support::decode_utf8(utf8)) {
        out.push_back(static_cast<char>(winansi_byte(c).value_or('?')));
    }
    return out;
}

} // namespace quorvane::core::form_write
