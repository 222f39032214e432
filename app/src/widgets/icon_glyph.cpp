#include "app/src/widgets/icon_glyph.hpp"

#include "app/src/edit/focus_ring.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/shapes.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <string>

namespace quorvane::app::widgets {

ui::Rect paint_icon_glyph(
    ui::Painter& painter,
    std::string_view glyph,
    bool filled,
    ui::Color32 color,
    ui::Vec2 center,
    float size) {
    const ui::FontId font{
        size, ui::FontFamily::named(std::string(filled ? icon_family_filled : icon_family))};
    return painter.text(center, ui::Align2::center_center(), glyph, font, color);
}

void paint_keyboard_focus_ring(ui::Ui& ui, const ui::Response& response, float corner_radius) {
    if (!response.has_focus()) {
        return;
    }
    ui::Context& ctx = ui.ctx();
    edit::note_focused_widget(ctx, response.id);
    edit::note_own_focus_ring(ctx, response.id);
    if (!edit::keyboard_focus_visible(ctx)) {
        return;
    }
    const float radius = static_cast<float>(ui::corner_radius_byte(corner_radius + 1.0f));
    ui.painter().rect_stroke(
        response.rect.expand(1.0f),
        ui::CornerRadius::same(radius),
        ui::Stroke{2.0f, pick(ctx, colors::accent)},
        ui::StrokeKind::Outside);
}

} // namespace quorvane::app::widgets
