#include "app/src/widgets/icon_button.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/galley.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/disabled_scope.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>

namespace quorvane::app::widgets {

namespace {

constexpr float button_radius = 6.0f;

// Pressed, on, or hovered: the fill behind a tool button.
void paint_button_background(ui::Painter& painter, const ui::Response& r, bool on, bool dark) {
    std::optional<ui::Color32> background;
    if (r.is_pointer_button_down_on()) {
        background = pick(dark, colors::pressed_overlay);
    } else if (on) {
        background = pick(dark, colors::accent_tint);
    } else if (r.hovered()) {
        background = pick(dark, colors::hover_overlay);
    }
    if (background) {
        painter.rect_filled(r.rect, ui::CornerRadius::same(button_radius), *background);
    }
}

void paint_icon_button(ui::Ui& ui, const ui::Response& r, const IconButtonParams& params) {
    const bool dark = dark_theme(ui.ctx());
    const bool enabled = ui.is_enabled();
    ui::Painter& painter = ui.painter();
    paint_button_background(painter, r, params.selected && enabled, dark);
    ui::Color32 glyph_color = pick(dark, colors::strong_text);
    if (!enabled) {
        glyph_color = pick(dark, colors::disabled_text);
    } else if (params.selected) {
        glyph_color = pick(dark, colors::accent);
    }
    paint_icon_glyph(
        painter,
        params.glyph,
        params.selected && enabled,
        glyph_color,
        r.rect.center(),
        params.glyph_size);
    if (params.dot) {
        painter.circle_filled(
            {r.rect.right() - 7.0f, r.rect.top() + 7.0f},
            3.5f,
            pick(dark, enabled ? colors::accent : colors::disabled_text));
    }
    paint_keyboard_focus_ring(ui, r, button_radius);
}

} // namespace

std::string icon_button_hover_text(const IconButtonParams& params) {
    std::string text(params.tooltip.value_or(params.label));
    if (params.shortcut) {
        text += " (";
        text += *params.shortcut;
        text += ")";
    }
    return text;
}

ui::Response add_icon_button(ui::Ui& ui, const IconButtonParams& params) {
    auto [rect, response] = ui.allocate_exact_size({params.size, params.size}, ui::Sense::click());
    record_widget_message_id(response.id.value(), params.label);
    response.widget_info(ui::WidgetInfo{
        .type = ui::WidgetType::Button,
        .enabled = ui.is_enabled(),
        .label = std::string(params.label),
        .selected = params.accessible_selected});
    if (ui.clip_rect().intersects(rect)) {
        paint_icon_button(ui, response, params);
    }
    if (response.contains_pointer()) {
        const std::string hover = icon_button_hover_text(params);
        if (ui.is_enabled()) {
            response.on_hover_text(hover);
        } else {
            response.on_disabled_hover_text(hover);
        }
    }
    return response;
}

ui::Response add_icon_button_maybe_disabled(
    ui::Ui& ui, const IconButtonParams& params, bool disabled, std::optional<std::string_view> reason) {
    ui::Response response = add_icon_button_maybe_disabled(params, !disabled, ui);
    if (disabled) {
        attach_disabled_reason(response, reason);
    }
    return response;
}

ui::Response add_icon_button_maybe_disabled(const IconButtonSpec& button, bool enabled, ui::Ui& ui) {
    return add_enabled_or_not(ui, enabled, [&](ui::Ui& inner) { return add_icon_button(inner, button); });
}

ui::Response add_labeled_icon_button(ui::Ui& ui, const LabeledIconButtonParams& params) {
    constexpr float height = 32.0f;
    constexpr float glyph_column = 30.0f;
    constexpr float right_margin = 14.0f;
    ui::Context& ctx = ui.ctx();
    const bool dark = dark_theme(ctx);
    const bool enabled = ui.is_enabled();
    ui::Color32 color = pick(dark, enabled ? colors::strong_text : colors::disabled_text);
    if (enabled && params.selected) {
        color = pick(dark, colors::accent);
    }
    const auto galley =
        ctx.layout_no_wrap(std::string(params.label), ui::FontId{13.0f, ui::FontFamily::named("medium")}, color);
    const float width = std::max(params.min_width, glyph_column + galley->size().x + right_margin);
    auto [rect, response] = ui.allocate_exact_size({width, height}, ui::Sense::click());
    record_widget_message_id(response.id.value(), params.label);
    response.widget_info(ui::WidgetInfo{
        .type = ui::WidgetType::Button, .enabled = enabled, .label = std::string(params.label)});
    if (ui.clip_rect().intersects(rect)) {
        ui::Painter& painter = ui.painter();
        paint_button_background(painter, response, params.selected && enabled, dark);
        paint_icon_glyph(
            painter, params.glyph, params.selected && enabled, color, {rect.left() + 18.0f, rect.center().y}, 16.0f);
        painter.galley_with_color(
            {rect.left() + glyph_column, rect.center().y - galley->size().y / 2.0f}, galley, color);
        paint_keyboard_focus_ring(ui, response, button_radius);
    }
    if (response.contains_pointer() && !params.hover.empty()) {
        if (enabled) {
            response.on_hover_text(params.hover);
        } else {
            response.on_disabled_hover_text(params.hover);
        }
    }
    return response;
}

ui::Response add_labeled_icon_button_maybe_disabled(ui::Ui& ui, const LabeledIconButtonParams& params, bool enabled) {
    return add_enabled_or_not(ui, enabled, [&](ui::Ui& inner) { return add_labeled_icon_button(inner, params); });
}

} // namespace quorvane::app::widgets
