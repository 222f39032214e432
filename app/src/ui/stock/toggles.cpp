#include "app/src/ui/stock/toggles.hpp"

#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>

namespace quorvane::app::ui::stock {

namespace {

// The icon square and the text beside it; the response covers both.
struct Laid {
    Rect rect{};
    Rect icon{};
    std::shared_ptr<const Galley> galley{};
    Response response{};
};

Laid lay_out(Ui& ui, std::string_view text) {
    const Style& style = ui.style();
    const float icon = style.spacing.icon_width;
    auto galley = ui.ctx().layout_no_wrap(std::string(text), style.text_styles.body, {});
    const float text_w = text.empty() ? 0.0f : style.spacing.icon_spacing + galley->size().x;
    Vec2 size{icon + text_w, std::max({icon, galley->size().y, style.spacing.interact_size.y})};
    auto [rect, r] = ui.allocate_exact_size(size, Sense::click());
    const Rect icon_rect =
        Rect::from_min_size({rect.min.x, rect.center().y - icon * 0.5f}, {icon, icon});
    return {rect, icon_rect, galley, r};
}

} // namespace

Response checkbox(Ui& ui, bool& checked, std::string_view text) {
    Laid l = lay_out(ui, text);
    Response& r = l.response;
    if (r.clicked()) {
        checked = !checked;
        r.mark_changed();
    }
    r.widget_info(
        {WidgetType::Checkbox, ui.is_enabled(), std::string(text), checked, std::nullopt});
    const WidgetVisuals& v = widget_visuals(ui.visuals(), r);
    Painter& p = ui.painter();
    const Rect box = l.icon.expand(v.expansion);
    p.rect(box, v.corner_radius, v.bg_fill, v.bg_stroke);
    if (checked) {
        const Rect s = l.icon.shrink(l.icon.width() * 0.2f);
        const Vec2 points[] = {
            {s.min.x, s.center().y},
            {s.min.x + s.width() * 0.4f, s.max.y},
            {s.max.x, s.min.y},
        };
        p.polyline(points, {std::max(v.fg_stroke.width, 1.5f), v.fg_stroke.color});
    }
    if (!text.empty()) {
        p.galley(
            {l.icon.max.x + ui.spacing().icon_spacing,
             l.rect.center().y - l.galley->size().y * 0.5f},
            l.galley,
            v.fg_stroke.color);
    }
    return r;
}

Response radio(Ui& ui, bool selected, std::string_view text) {
    Laid l = lay_out(ui, text);
    Response& r = l.response;
    r.widget_info(
        {WidgetType::RadioButton, ui.is_enabled(), std::string(text), selected, std::nullopt});
    const WidgetVisuals& v = widget_visuals(ui.visuals(), r);
    Painter& p = ui.painter();
    const Vec2 c = l.icon.center();
    const float radius = l.icon.width() * 0.5f + v.expansion;
    p.circle(c, radius, v.bg_fill, v.bg_stroke);
    if (selected) {
        p.circle_filled(c, radius * 0.45f, v.fg_stroke.color);
    }
    if (!text.empty()) {
        p.galley(
            {l.icon.max.x + ui.spacing().icon_spacing,
             l.rect.center().y - l.galley->size().y * 0.5f},
            l.galley,
            v.fg_stroke.color);
    }
    return r;
}

} // namespace quorvane::app::ui::stock
