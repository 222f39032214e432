#include "app/src/widgets/heading_label.hpp"

#include "app/src/ui/response.hpp"
#include "app/src/ui/style.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::widgets {

ui::Response add_heading_label(std::string_view text, ui::Ui& ui) {
    ui::Style& style = ui.style_mut();
    const float kept = style.spacing.item_spacing.y;
    style.spacing.item_spacing.y = heading_label_gap;
    ui::Response response = ui.label(text);
    ui.style_mut().spacing.item_spacing.y = kept;
    return response;
}

void menu_bar_menu_style(ui::Style& style) {
    ui::WidgetStates& widgets = style.visuals.widgets;
    for (ui::WidgetVisuals* visuals : {&widgets.inactive, &widgets.hovered, &widgets.active, &widgets.open}) {
        visuals->bg_stroke = ui::Stroke{};
    }
    widgets.inactive.weak_bg_fill = ui::Color32{};
    style.spacing.button_padding = {9.0f, 3.0f};
}

} // namespace quorvane::app::widgets
