#include "app/src/widgets/segmented.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <numeric>
#include <vector>

namespace quorvane::app::widgets {

namespace {

constexpr float control_inset = 2.0f;
constexpr float segment_icon_advance = 22.0f;
constexpr float segment_icon_size = 16.0f;
constexpr float control_radius = 8.0f;
constexpr float segment_radius = 6.0f;

void paint_segment(
    ui::Ui& ui,
    const ui::Response& r,
    const Segment& segment,
    const std::shared_ptr<const ui::Galley>& label,
    bool is_selected,
    bool show_icon,
    ui::Color32 label_color) {
    const bool dark = dark_theme(ui.ctx());
    ui::Painter& painter = ui.painter();
    if (is_selected) {
        painter.rect_filled(r.rect, ui::CornerRadius::same(segment_radius), pick(dark, colors::surface));
        painter.rect_stroke(
            r.rect, ui::CornerRadius::same(segment_radius), ui::Stroke{1.0f, pick(dark, colors::border)});
    } else if (r.is_pointer_button_down_on()) {
        painter.rect_filled(r.rect, ui::CornerRadius::same(segment_radius), pick(dark, colors::pressed_overlay));
    } else if (r.hovered()) {
        painter.rect_filled(r.rect, ui::CornerRadius::same(segment_radius), pick(dark, colors::hover_overlay));
    }
    const ui::Color32 color = is_selected ? pick(dark, colors::accent) : label_color;
    const float content_width =
        (label ? label->size().x : 0.0f) + (show_icon && segment.icon ? segment_icon_advance : 0.0f);
    float x = r.rect.center().x - content_width / 2.0f;
    if (show_icon && segment.icon) {
        const float icon_x = label ? x + segment_icon_size / 2.0f : r.rect.center().x;
        paint_icon_glyph(painter, *segment.icon, false, color, {icon_x, r.rect.center().y}, segment_icon_size);
        x += segment_icon_advance;
    }
    if (label) {
        painter.galley_with_color({x, r.rect.center().y - label->size().y / 2.0f}, label, color);
    }
    paint_keyboard_focus_ring(ui, r, segment_radius);
}

} // namespace

float segment_padding(bool tight) {
    return tight ? 16.0f : 24.0f;
}

float segment_width(float label_width, bool with_icon, bool tight, bool icon_only) {
    if (icon_only) {
        return tight ? 32.0f : 36.0f;
    }
    return label_width + segment_padding(tight) + (with_icon ? segment_icon_advance : 0.0f);
}

float segmented_width(std::span<const float> label_widths, bool with_icon, bool tight, bool icon_only) {
    float sum = 2.0f * control_inset;
    for (const float w : label_widths) {
        sum += segment_width(w, with_icon, tight, icon_only);
    }
    return sum;
}

ui::Response add_segmented_control(ui::Ui& ui, const SegmentedParams& params, std::uint8_t& selected, bool& changed) {
    ui::Context& ctx = ui.ctx();
    changed = false;
    const bool icon_only = params.icon_only;
    std::vector<std::shared_ptr<const ui::Galley>> labels;
    std::vector<float> label_widths;
    bool with_icon = false;
    for (const Segment& segment : params.segments) {
        with_icon = with_icon || segment.icon.has_value();
        auto galley = icon_only ? nullptr : ctx.layout_no_wrap(segment.label, params.font, params.label_color);
        label_widths.push_back(galley ? galley->size().x : 0.0f);
        labels.push_back(std::move(galley));
    }
    bool tight = params.tight;
    if (!ui.layout().is_horizontal() && !tight) {
        const float usable = ui.available_width();
        if (segmented_width(label_widths, with_icon, false, icon_only) > usable + 0.5f &&
            segmented_width(label_widths, with_icon, true, icon_only) <= usable + 0.5f) {
            tight = true;
        }
    }
    const float total = segmented_width(label_widths, with_icon, tight, icon_only);
    auto [rect, whole] = ui.allocate_exact_size({total, params.height}, ui::Sense::hover());
    const bool dark = dark_theme(ctx);
    ui.painter().rect_filled(rect, ui::CornerRadius::same(control_radius), pick(dark, colors::background));
    float x = rect.left() + control_inset;
    for (std::size_t i = 0; i < params.segments.size(); ++i) {
        const Segment& segment = params.segments[i];
        const float w = segment_width(label_widths[i], segment.icon.has_value(), tight, icon_only);
        const ui::Rect segment_rect{
            {x, rect.top() + control_inset}, {x + w, rect.bottom() - control_inset}};
        x += w;
        ui::Response r = ui.interact(segment_rect, ui.make_id("segment").with(segment.value), ui::Sense::click());
        const bool is_selected = segment.value == selected;
        r.widget_info(ui::WidgetInfo{
            .type = ui::WidgetType::RadioButton,
            .enabled = ui.is_enabled(),
            .label = segment.label,
            .selected = is_selected});
        if (params.automation_id) {
            set_accessibility_author_id(ctx, r.id.value(), params.automation_id(segment.value));
        }
        if (segment.hover) {
            r.on_hover_text(*segment.hover);
        }
        if (ui.clip_rect().intersects(segment_rect)) {
            paint_segment(ui, r, segment, labels[i], is_selected, with_icon || icon_only, params.label_color);
        }
        if (r.clicked() && !is_selected) {
            selected = segment.value;
            changed = true;
        }
    }
    if (changed) {
        whole.mark_changed();
    }
    return whole;
}

} // namespace quorvane::app::widgets
