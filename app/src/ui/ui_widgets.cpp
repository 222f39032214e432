// The Ui shorthands for the stock widgets.
#include "app/src/ui/menu.hpp"
#include "app/src/ui/stock/button.hpp"
#include "app/src/ui/stock/combo.hpp"
#include "app/src/ui/stock/drag_value.hpp"
#include "app/src/ui/stock/label.hpp"
#include "app/src/ui/stock/misc.hpp"
#include "app/src/ui/stock/slider.hpp"
#include "app/src/ui/stock/text_edit.hpp"
#include "app/src/ui/stock/toggles.hpp"
#include "app/src/ui/ui_builder.hpp"

namespace quorvane::app::ui {

Response Ui::label(std::string_view text, const stock::LabelOptions& options) {
    return stock::label(*this, text, options);
}
Response Ui::heading(std::string_view text) {
    return stock::heading(*this, text);
}
Response Ui::button(std::string_view text, const stock::ButtonOptions& options) {
    return stock::button(*this, text, options);
}
Response Ui::selectable(bool selected, std::string_view text) {
    return stock::selectable(*this, selected, text);
}
Response Ui::checkbox(bool& checked, std::string_view text) {
    return stock::checkbox(*this, checked, text);
}
Response Ui::radio(bool selected, std::string_view text) {
    return stock::radio(*this, selected, text);
}
Response Ui::text_edit(std::string& text, const stock::TextEditOptions& options) {
    return stock::text_edit(*this, text, options).response;
}
Response Ui::slider(float& value, float lo, float hi, const stock::SliderOptions& options) {
    return stock::slider(*this, value, lo, hi, options);
}
Response Ui::slider(int& value, int lo, int hi, const stock::SliderOptions& options) {
    return stock::slider(*this, value, lo, hi, options);
}
Response Ui::drag_value(double& value, const stock::DragValueOptions& options) {
    return stock::drag_value(*this, value, options);
}
Response Ui::combo(
    Id id,
    std::string_view selected_text,
    FunctionRef<void(Ui&)> content,
    const stock::ComboOptions& options) {
    return stock::combo(*this, id, selected_text, content, options);
}
Response Ui::color_button(Color32 color, Vec2 size) {
    return stock::color_button(*this, color, size);
}
Response Ui::progress_bar(float fraction, const stock::ProgressBarOptions& options) {
    return stock::progress_bar(*this, fraction, options);
}
Response Ui::image(TextureId texture, Vec2 size, const stock::ImageOptions& options) {
    return stock::image(*this, texture, size, options);
}
Response Ui::separator() {
    return stock::separator(*this);
}
void Ui::spinner(float size) {
    stock::spinner(*this, size);
}
void Ui::close_menu() {
    ui::close_menu(*this);
}

} // namespace quorvane::app::ui
