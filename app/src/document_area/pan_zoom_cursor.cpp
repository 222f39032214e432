#include "app/src/document_area/pan_zoom_cursor.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/hand_cursor.hpp"

namespace quorvane::app::document_area {

std::optional<ui::CursorIcon> pan_zoom_cursor(const PanZoomPointer& pointer, bool over, bool alt) {
    const bool drag = pointer.pan_button.has_value();
    bool change = false;
    if (pointer.pan_key_held) {
        change = drag || over;
    } else if (drag) {
        change = !pointer.simple_drag || pointer.zoom_key_held;
    } else {
        change = pointer.zoom_key_held && over;
    }
    if (!change) {
        return std::nullopt;
    }
    if (pointer.zoom_key_held) {
        return alt ? ui::CursorIcon::ZoomOut : ui::CursorIcon::ZoomIn;
    }
    return drag ? ui::CursorIcon::Grabbing : ui::CursorIcon::Grab;
}

void update_pan_zoom_cursor(const PanZoomPointer& pointer, ui::Ui& ui, ui::Rect rect) {
    ui::Context& ctx = ui.ctx();
    const auto hover = ctx.input().pointer.hover_pos();
    bool over = false;
    if (hover && rect.intersect(ui.clip_rect()).contains(*hover)) {
        const std::optional<ui::LayerId> top = ctx.layer_id_at(*hover);
        over = !top || *top == ui.layer_id();
    }
    const auto icon = pan_zoom_cursor(pointer, over, ctx.input().modifiers.alt);
    if (!icon) {
        return;
    }
    if (*icon == ui::CursorIcon::Grab || *icon == ui::CursorIcon::Grabbing) {
        widgets::show_hand_cursor(ctx, *icon == ui::CursorIcon::Grabbing);
    } else {
        ctx.set_cursor_icon(*icon);
    }
}

} // namespace quorvane::app::document_area
