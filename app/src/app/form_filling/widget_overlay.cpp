#include "app/src/app/form_filling/widget_overlay.hpp"

#include "app/src/text_selection/selection_state.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/response.hpp"

namespace quorvane::app::app::form_filling {

namespace {

// A light blue tint, as form fields are commonly shown to be fillable.
constexpr ui::Color32 widget_tint = ui::Color32::premultiplied(0x16, 0x22, 0x38, 0x38);
constexpr ui::Color32 hover_outline = ui::Color32::rgb(0x2a, 0x6c, 0xd6);

} // namespace

bool widget_fillable(const core::forms::FormFieldInfo& field, std::size_t widget) {
    return widget < field.widgets.size() && !field.widgets[widget].hidden && !field.read_only &&
           field.kind <= core::forms::listbox_field_kind;
}

void show_widget_overlay(
    WidgetOverlay& overlay, ui::Painter& painter, std::uint64_t page, const text_selection::PageGeometry& geometry) {
    if (overlay.fields == nullptr) {
        return;
    }
    ui::Context& ctx = painter.ctx();
    for (std::size_t f = 0; f < overlay.fields->size(); ++f) {
        const core::forms::FormFieldInfo& field = (*overlay.fields)[f];
        for (std::size_t w = 0; w < field.widgets.size(); ++w) {
            const core::forms::FieldWidgetInfo& widget = field.widgets[w];
            if (widget.page != page || !widget_fillable(field, w)) {
                continue;
            }
            const ui::Rect rect = text_selection::page_rect_to_view(geometry, widget.rect);
            if (overlay.editing && overlay.editing->first == field.full_name && overlay.editing->second == w) {
                overlay.editing_rect = std::array{rect.min.x, rect.min.y, rect.max.x, rect.max.y};
                continue;
            }
            const ui::Response response = ctx.interact(
                rect,
                painter.clip_rect(),
                painter.layer(),
                ui::Id::of("form-widget").with(page).with(f).with(w),
                ui::Sense::click(),
                true);
            painter.rect_filled(rect, ui::CornerRadius{}, widget_tint);
            if (response.hovered()) {
                painter.rect_stroke(rect, ui::CornerRadius{}, ui::Stroke{1.5f, hover_outline});
                ctx.set_cursor_icon(
                    field.kind <= core::forms::password_field_kind ? ui::CursorIcon::Text : ui::CursorIcon::PointingHand);
            }
            if (response.clicked()) {
                overlay.clicks.push_back(WidgetClick{
                    .full_name = field.full_name,
                    .widget = w,
                    .screen_rect = {rect.min.x, rect.min.y, rect.max.x, rect.max.y}});
            }
        }
    }
}

} // namespace quorvane::app::app::form_filling
