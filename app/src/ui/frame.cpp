#include "app/src/ui/frame.hpp"

#include "app/src/ui/painter.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::ui {

Frame Frame::group(const Style& style) {
    Frame f;
    f.inner_margin = Margin::same(6.0f);
    f.corner_radius = style.visuals.widgets.noninteractive.corner_radius;
    f.stroke = style.visuals.widgets.noninteractive.bg_stroke;
    return f;
}

Frame Frame::window(const Style& style) {
    Frame f;
    f.inner_margin = style.spacing.window_margin;
    f.corner_radius = style.visuals.window_corner_radius;
    f.shadow = style.visuals.window_shadow;
    f.fill = style.visuals.window_fill;
    f.stroke = style.visuals.window_stroke;
    return f;
}

Frame Frame::popup(const Style& style) {
    Frame f;
    f.inner_margin = style.spacing.menu_margin;
    f.corner_radius = style.visuals.menu_corner_radius;
    f.shadow = style.visuals.popup_shadow;
    f.fill = style.visuals.window_fill;
    f.stroke = style.visuals.window_stroke;
    return f;
}

Frame Frame::menu(const Style& style) {
    return popup(style);
}

Frame Frame::side_top_panel(const Style& style) {
    Frame f;
    f.inner_margin = Margin::symmetric(8.0f, 2.0f);
    f.fill = style.visuals.panel_fill;
    return f;
}

Frame Frame::central_panel(const Style& style) {
    Frame f;
    f.inner_margin = Margin::same(8.0f);
    f.fill = style.visuals.panel_fill;
    return f;
}

Frame::Slots Frame::reserve(Painter& painter) const {
    Slots s;
    s.shadow = painter.add_slot();
    s.frame = painter.add_slot();
    return s;
}

void Frame::paint(Painter& painter, Slots slots, Rect rect) const {
    if (!shadow.is_empty()) {
        painter.set(slots.shadow, shape::ShadowShape{rect, corner_radius, shadow});
    }
    if (fill.a > 0 || !stroke.is_empty()) {
        painter.set(
            slots.frame, shape::Rectangle{rect, corner_radius, fill, stroke, StrokeKind::Inside});
    }
}

Response Frame::show(Ui& ui, FunctionRef<void(Ui&)> content) const {
    const Rect outer = shrink_by(ui.available_rect(), outer_margin);
    const Slots slots = reserve(ui.painter());
    Ui child = ui.child_ui(shrink_by(outer, inner_margin), ui.layout());
    content(child);
    Rect inner = child.min_rect();
    if (inner.is_negative()) {
        inner = Rect::from_min_size(child.max_rect().min, {});
    }
    const Rect frame_rect = expand_by(inner, inner_margin);
    paint(ui.painter(), slots, frame_rect);
    const Rect allocated = expand_by(frame_rect, outer_margin);
    ui.advance_after_rect(allocated, allocated);
    return ui.interact(frame_rect, child.id(), Sense::hover());
}

} // namespace quorvane::app::ui
