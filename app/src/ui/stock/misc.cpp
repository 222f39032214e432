#include "app/src/ui/stock/misc.hpp"

#include "app/src/ui/stock/slider.hpp"
#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorvane::app::ui::stock {

Response color_button(Ui& ui, Color32 color, Vec2 size) {
    auto [rect, r] = ui.allocate_exact_size(size, Sense::click());
    r.widget_info({WidgetType::ColorButton, ui.is_enabled(), {}, std::nullopt, std::nullopt});
    const WidgetVisuals& v = widget_visuals(ui.visuals(), r);
    Painter& p = ui.painter();
    if (!color.is_opaque()) {
        // A checker pattern shows through transparent colours.
        const float cell = std::max(rect.height() / 2.0f, 2.0f);
        p.rect_filled(rect, v.corner_radius, Color32::gray(255));
        for (float y = rect.min.y; y < rect.max.y; y += cell) {
            for (float x = rect.min.x; x < rect.max.x; x += cell) {
                const int ix = static_cast<int>((x - rect.min.x) / cell);
                const int iy = static_cast<int>((y - rect.min.y) / cell);
                if ((ix + iy) % 2 == 1) {
                    p.rect_filled(
                        Rect{
                            {x, y},
                            {std::min(x + cell, rect.max.x), std::min(y + cell, rect.max.y)}},
                        {},
                        Color32::gray(204));
                }
            }
        }
    }
    p.rect(
        rect,
        v.corner_radius,
        color,
        v.bg_stroke.is_empty() ? ui.visuals().widgets.noninteractive.bg_stroke : v.bg_stroke);
    return r;
}

Response progress_bar(Ui& ui, float fraction, const ProgressBarOptions& options) {
    const Style& style = ui.style();
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    const float height = options.height > 0.0f ? options.height : style.spacing.interact_size.y;
    const float width = options.width.value_or(ui.available_width());
    auto [rect, r] = ui.allocate_exact_size({width, height}, Sense::hover());
    const std::string percent = format_number(std::round(f * 100.0f), 0) + " %";
    if (A11yNode* node = ui.ctx().accessibility_child(ui.a11y_parent(), r.id)) {
        node->role = Role::ProgressIndicator;
        node->numeric_value = f;
        node->value = percent;
        node->label = options.text;
    }
    Painter& p = ui.painter();
    const CornerRadius radius = CornerRadius::same(height * 0.5f);
    p.rect_filled(rect, radius, style.visuals.extreme_bg_color);
    const Color32 fill = options.fill.value_or(style.visuals.selection_bg);
    if (f > 0.0f) {
        p.rect_filled(
            Rect{rect.min, {rect.min.x + std::max(rect.width() * f, height), rect.max.y}},
            radius,
            fill);
    }
    if (options.animate) {
        const double t = ui.ctx().input().time;
        const float x = rect.min.x + static_cast<float>(std::fmod(t * 0.8, 1.0)) * rect.width();
        p.rect_filled(
            Rect{{x, rect.min.y}, {std::min(x + rect.width() * 0.2f, rect.max.x), rect.max.y}},
            radius,
            fill);
        ui.ctx().request_repaint();
    }
    std::string text = options.text;
    if (options.show_percentage) {
        text += text.empty() ? percent : " " + percent;
    }
    if (!text.empty()) {
        p.text(
            rect.center(),
            Align2::center_center(),
            text,
            style.text_styles.body,
            style.visuals.text());
    }
    return r;
}

Response separator(Ui& ui) {
    const float spacing = 6.0f;
    const bool horizontal = ui.layout().is_horizontal();
    // While an area is measured its content sets the width: a separator
    // asking for all the room would make a context menu as wide as the window.
    const float across = ui.is_sizing_pass() ? 0.0f : ui.available_width();
    const Vec2 size = horizontal ? Vec2{spacing, ui.available_height()} : Vec2{across, spacing};
    auto [rect, r] = ui.allocate_exact_size(size, Sense::hover());
    const Stroke stroke = ui.visuals().widgets.noninteractive.bg_stroke;
    if (horizontal) {
        ui.painter().vline(rect.center().x, rect.min.y, rect.max.y, stroke);
    } else {
        ui.painter().hline(rect.min.x, rect.max.x, rect.center().y, stroke);
    }
    return r;
}

Response image(Ui& ui, TextureId texture, Vec2 size, const ImageOptions& options) {
    auto [rect, r] = ui.allocate_exact_size(size, options.sense);
    if (A11yNode* node = ui.ctx().accessibility_child(ui.a11y_parent(), r.id)) {
        node->role = Role::Image;
        node->bounds = rect;
    }
    ui.painter().image(texture, rect, options.uv, options.tint);
    return r;
}

Response spinner(Ui& ui, float size) {
    auto [rect, r] = ui.allocate_exact_size({size, size}, Sense::hover());
    const double t = ui.ctx().input().time;
    const float radius = size * 0.5f - 1.5f;
    const Vec2 c = rect.center();
    const float start = static_cast<float>(std::fmod(t * 4.0, 2.0 * std::numbers::pi));
    std::vector<Vec2> points;
    for (int i = 0; i <= 20; ++i) {
        const float a = start + static_cast<float>(i) / 20.0f * std::numbers::pi_v<float> * 1.5f;
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    ui.painter().polyline(points, {std::max(size / 8.0f, 1.5f), ui.visuals().strong_text_color});
    ui.ctx().request_repaint();
    return r;
}

Response hyperlink(Ui& ui, std::string_view text) {
    const Color32 color = ui.visuals().hyperlink_color;
    auto galley = ui.ctx().layout_no_wrap(std::string(text), ui.style().text_styles.body, color);
    auto [rect, r] = ui.allocate_exact_size(galley->size(), Sense::click());
    r.widget_info(
        {WidgetType::Link, ui.is_enabled(), std::string(text), std::nullopt, std::nullopt});
    if (r.hovered()) {
        ui.ctx().set_cursor_icon(CursorIcon::PointingHand);
    }
    ui.painter().galley(rect.min, galley, color);
    if (r.hovered()) {
        ui.painter().hline(rect.min.x, rect.max.x, rect.max.y - 1.0f, {1.0f, color});
    }
    return r;
}

} // namespace quorvane::app::ui::stock
