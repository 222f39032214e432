#include "app/src/ui/stock/combo.hpp"

#include "app/src/ui/popup.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/stock/widget_visuals.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <limits>

namespace quorvane::app::ui::stock {

Id combo_popup_id(Id combo) {
    return combo.with("combo-popup");
}

Response combo(
    Ui& ui,
    Id id,
    std::string_view selected_text,
    FunctionRef<void(Ui&)> content,
    const ComboOptions& options) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const Id popup = combo_popup_id(id);
    const float width = options.width.value_or(style.spacing.combo_width);
    const Vec2 pad = style.spacing.button_padding;
    const float caret = style.spacing.icon_width;
    const float text_width =
        std::max(width - 2.0f * pad.x - caret - style.spacing.icon_spacing, 0.0f);
    auto galley = ctx.layout(LayoutJob::single_row(
        std::string(selected_text), style.text_styles.button, {}, text_width));
    const Vec2 size{
        width, std::max(galley->size().y + 2.0f * pad.y, style.spacing.interact_size.y)};
    const auto [space_id, rect] = ui.allocate_space(size);
    (void)space_id;
    Response r = ui.interact(rect, id, Sense::click());
    const bool open = ctx.memory().is_popup_open(popup);
    if (r.clicked()) {
        ctx.memory().toggle_popup(popup);
    }
    r.widget_info(
        {WidgetType::ComboBox,
         ui.is_enabled(),
         std::string(selected_text),
         std::nullopt,
         std::string(selected_text)});
    if (A11yNode* node = ctx.accessibility_node(id)) {
        node->expanded = ctx.memory().is_popup_open(popup);
        node->has_popup = true;
    }

    const WidgetVisuals& v = open ? style.visuals.widgets.open : widget_visuals(style.visuals, r);
    Painter& p = ui.painter();
    p.rect(rect.expand(v.expansion), v.corner_radius, v.weak_bg_fill, v.bg_stroke);
    p.galley(
        {rect.min.x + pad.x, rect.center().y - galley->size().y * 0.5f}, galley, v.fg_stroke.color);
    const Vec2 c{rect.max.x - pad.x - caret * 0.5f, rect.center().y};
    const float s = caret * 0.25f;
    const Vec2 tri[] = {
        {c.x - s, c.y - s * 0.5f}, {c.x + s, c.y - s * 0.5f}, {c.x, c.y + s * 0.6f}};
    p.convex_polygon(tri, v.fg_stroke.color, {});

    PopupOptions po;
    po.min_width = rect.width();
    popup_below(
        ui,
        popup,
        r,
        [&](Ui& list) {
            ScrollArea area;
            area.id = popup.with("scroll");
            area.max_height = options.height.value_or(style.spacing.combo_height);
            area.show(list, [&](Ui& rows) {
                Ui inner = rows.child_ui(rows.available_rect(), Layout::justified());
                content(inner);
                rows.allocate_child(inner);
            });
            // A click on a row closes the list.
            for (const Event& e : ctx.input().events) {
                if (e.kind == Event::Kind::PointerButton && !e.pressed &&
                    e.button == PointerButton::Primary &&
                    ctx.layer_id_at(e.pos) == list.layer_id()) {
                    ctx.memory().close_popup();
                    break;
                }
            }
        },
        po);
    return r;
}

} // namespace quorvane::app::ui::stock
