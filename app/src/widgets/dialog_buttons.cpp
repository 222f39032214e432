#include "app/src/widgets/dialog_buttons.hpp"

#include "app/src/ui/stock/button.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"

namespace quorvane::app::widgets {
namespace {

bool button_with_min_size(ui::Ui& ui, std::string_view text, bool enabled, ui::Vec2 min_size) {
    bool clicked = false;
    ui.scope([&](ui::Ui& inner) {
        inner.set_enabled(enabled);
        ui::stock::ButtonOptions options;
        options.min_size = min_size;
        const ui::Response r = ui::stock::button(inner, text, options);
        record_widget_message_id(r.id.value(), text);
        clicked = r.clicked();
    });
    return clicked;
}

} // namespace

bool dialog_button_clicked(ui::Ui& ui, std::string_view text, bool enabled) {
    return button_with_min_size(ui, text, enabled, {88.0f, 0.0f});
}

bool text_button_clicked(ui::Ui& ui, std::string_view text, bool enabled) {
    return button_with_min_size(ui, text, enabled, {88.0f, 28.0f});
}

} // namespace quorvane::app::widgets
