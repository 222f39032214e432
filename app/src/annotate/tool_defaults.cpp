#include "app/src/annotate/tool_defaults.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::annotate {

namespace {

float clamp_style_value(float value, float fallback, float low, float high) {
    if (!std::isfinite(value)) {
        value = fallback;
    }
    return std::clamp(value, low, high);
}

} // namespace

void bring_style_into_range(AnnotationToolStyle& style) {
    style.width = clamp_style_value(style.width, 1.0f, 0.0f, 12.0f);
    style.opacity = clamp_style_value(style.opacity, 1.0f, 0.1f, 1.0f);
    style.font_size = clamp_style_value(style.font_size, 14.0f, 6.0f, 72.0f);
}

bool annotation_styles_equal(const AnnotationToolStyle& a, const AnnotationToolStyle& b) {
    return a.width == b.width && a.opacity == b.opacity && a.font_size == b.font_size && a.colour == b.colour &&
           a.fill == b.fill && font_choice_equal(a.font, b.font);
}

StyleChange style_differences(const AnnotationToolStyle& from, const AnnotationToolStyle& to) {
    StyleChange change;
    if (from.width != to.width) {
        change.width = to.width;
    }
    if (from.opacity != to.opacity) {
        change.opacity = to.opacity;
    }
    if (from.font_size != to.font_size) {
        change.font_size = to.font_size;
    }
    if (from.colour != to.colour) {
        change.colour = to.colour;
    }
    if (from.fill != to.fill) {
        change.fill = to.fill;
    }
    if (!font_choice_equal(from.font, to.font)) {
        change.font = to.font;
    }
    return change;
}

std::size_t tool_style_slot(std::uint8_t tool_kind) {
    if (tool_kind == 6) {
        return 5;
    }
    return tool_kind >= 1 && tool_kind <= 14 ? tool_kind : 0;
}

AnnotationOp style_notice() {
    return AnnotationOp{.kind = AnnotationOpKind::StyleNotice};
}

std::optional<ToolStyleOfSelection> annotation_tool_style_for_selection(const AnnotationToolDefaults& tools) {
    if (!tools.selected || !tools.selected->tool) {
        return std::nullopt;
    }
    return ToolStyleOfSelection{*tools.selected->tool, tools.selected->style};
}

std::vector<AnnotationOp> annotation_restyle_ops(
    AnnotationToolDefaults& tools, const RestyleTarget& target, AnnotationToolStyle requested) {
    bring_style_into_range(requested);
    if (annotation_styles_equal(requested, target.current)) {
        return {};
    }
    std::vector<AnnotationOp> ops;
    if (target.tool != redaction_tool_kind) {
        AnnotationToolStyle& slot = tools.styles.at(tool_style_slot(target.tool));
        if (!annotation_styles_equal(slot, requested)) {
            slot = requested;
            ops.push_back(style_notice());
        }
    }
    if (target.annotation) {
        ops.push_back(AnnotationOp{
            .kind = AnnotationOpKind::ModifyStyle,
            .page = target.annotation->first,
            .annotation = target.annotation->second,
            .change = style_differences(target.current, requested)});
    }
    return ops;
}

bool zones_exceed_one_rectangle(const std::vector<Quad>& quads) {
    if (quads.size() != 1) {
        return !quads.empty();
    }
    const Quad& q = quads.front();
    float min_x = q[0], max_x = q[0], min_y = q[1], max_y = q[1];
    for (std::size_t i = 0; i < 8; i += 2) {
        min_x = std::min(min_x, q[i]);
        max_x = std::max(max_x, q[i]);
        min_y = std::min(min_y, q[i + 1]);
        max_y = std::max(max_y, q[i + 1]);
    }
    const float tolerance = std::max((std::max(max_x - min_x, max_y - min_y)) / 10000.0f, 0.01f);
    const auto on_edge = [tolerance](float v, float low, float high) {
        return std::abs(v - low) <= tolerance || std::abs(v - high) <= tolerance;
    };
    for (std::size_t i = 0; i < 8; i += 2) {
        if (!on_edge(q[i], min_x, max_x) || !on_edge(q[i + 1], min_y, max_y)) {
            return true;
        }
    }
    return false;
}

Quad rectangle_zone(const std::array<float, 4>& r) {
    return Quad{r[0], r[3], r[2], r[3], r[0], r[1], r[2], r[1]};
}

} // namespace quorvane::app::annotate
