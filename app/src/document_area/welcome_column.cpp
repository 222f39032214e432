#include "app/src/document_area/welcome_column.hpp"

#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::document_area {

namespace {

constexpr float side_room = 64.0f;
constexpr float narrowest = 176.0f;
constexpr float widest = 960.0f;
constexpr float space_above = 48.0f;

} // namespace

WelcomeColumn welcome_column_metrics(float available_width) {
    const float width = std::clamp(available_width - side_room, narrowest, widest);
    return {.width = width, .margin = (available_width - width) / 2.0f};
}

void welcome_column_layout(ui::Ui& ui, ui::FunctionRef<void(ui::Ui&)> content) {
    const WelcomeColumn column = welcome_column_metrics(ui.available_size().x);
    ui.add_space(space_above);
    ui.horizontal([&](ui::Ui& row) {
        // std::round rounds halves away from zero.
        row.add_space(std::round(column.margin * 32.0f) / 32.0f);
        row.allocate_ui_with_layout(
            {column.width, row.available_size().y}, ui::Layout::top_down(ui::Align::Min), content);
    });
}

} // namespace quorvane::app::document_area
