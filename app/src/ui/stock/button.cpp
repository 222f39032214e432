#include "app/src/ui/stock/button.hpp"

#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <limits>

namespace quorvane::app::ui::stock {

Response button(Ui& ui, std::string_view text, const ButtonOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const FontId font = options.font.value_or(style.text_styles.button);
    const Vec2 pad = style.spacing.button_padding;
    std::shared_ptr<const Galley> shortcut;
    float shortcut_width = 0.0f;
    if (!options.shortcut_text.empty()) {
        shortcut = ctx.layout_no_wrap(options.shortcut_text, font, ui.visuals().weak_text_color);
        shortcut_width = shortcut->size().x + style.spacing.item_spacing.x;
    }
    const float max_text =
        options.truncate ? std::max(ui.available_width() - 2.0f * pad.x - shortcut_width, 0.0f)
                         : std::numeric_limits<float>::infinity();
    auto galley = ctx.layout(
        options.job != nullptr ? *options.job
        : options.truncate
            ? LayoutJob::single_row(std::string(text), font, {}, max_text)
            : LayoutJob::simple(
                  std::string(text), font, {}, std::numeric_limits<float>::infinity()));
    Vec2 size = galley->size() + Vec2{2.0f * pad.x + shortcut_width, 2.0f * pad.y};
    size.y = std::max(size.y, style.spacing.interact_size.y);
    if (options.min_size) {
        size = max(size, *options.min_size);
    }
    if (ui.layout().cross_justify && !ui.layout().is_horizontal() && !ui.is_sizing_pass()) {
        size.x = std::max(size.x, ui.available_width());
    }
    auto [rect, r] = ui.allocate_exact_size(size, Sense::click());
    r.widget_info(
        {WidgetType::Button,
         ui.is_enabled(),
         std::string(text),
         options.selected ? std::optional<bool>(true) : std::nullopt,
         std::nullopt});

    const WidgetVisuals& v = widget_visuals(ui.visuals(), r);
    const Rect frame = rect.expand(v.expansion);
    const CornerRadius radius = options.corner_radius.value_or(v.corner_radius);
    Painter& p = ui.painter();
    if (options.selected) {
        p.rect(frame, radius, ui.visuals().selection_bg, ui.visuals().selection_stroke);
    } else if (options.frame || r.hovered() || r.is_pointer_button_down_on()) {
        p.rect(
            frame,
            radius,
            options.fill.value_or(v.weak_bg_fill),
            options.stroke.value_or(v.bg_stroke));
    }
    const Color32 text_color = options.text_color.value_or(
        options.selected ? ui.visuals().strong_text_color : v.fg_stroke.color);
    const float text_x = shortcut || ui.layout().cross_justify
                             ? rect.min.x + pad.x
                             : rect.center().x - galley->size().x * 0.5f;
    p.galley({text_x, rect.center().y - galley->size().y * 0.5f}, galley, text_color);
    if (shortcut) {
        p.galley(
            {rect.max.x - pad.x - shortcut->size().x, rect.center().y - shortcut->size().y * 0.5f},
            shortcut,
            ui.visuals().weak_text_color);
    }
    return r;
}

Response selectable(Ui& ui, bool selected, std::string_view text) {
    const Style& style = ui.style();
    const Vec2 pad = style.spacing.button_padding;
    auto galley = ui.ctx().layout_no_wrap(std::string(text), style.text_styles.button, {});
    Vec2 size = galley->size() + pad * 2.0f;
    size.y = std::max(size.y, style.spacing.interact_size.y);
    if (ui.layout().cross_justify && !ui.layout().is_horizontal() && !ui.is_sizing_pass()) {
        size.x = std::max(size.x, ui.available_width());
    }
    auto [rect, r] = ui.allocate_exact_size(size, Sense::click());
    r.widget_info(
        {WidgetType::SelectableLabel, ui.is_enabled(), std::string(text), selected, std::nullopt});
    const WidgetVisuals& v = widget_visuals(ui.visuals(), r);
    Painter& p = ui.painter();
    if (selected) {
        p.rect_filled(rect, v.corner_radius, ui.visuals().selection_bg);
    } else if (r.hovered() || r.is_pointer_button_down_on()) {
        p.rect(rect, v.corner_radius, v.weak_bg_fill, v.bg_stroke);
    }
    const Color32 color = selected ? ui.visuals().selection_stroke.color : v.fg_stroke.color;
    p.galley({rect.min.x + pad.x, rect.center().y - galley->size().y * 0.5f}, galley, color);
    return r;
}

} // namespace quorvane::app::ui::stock
