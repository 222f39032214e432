// Buttons and selectable labels.
#pragma once

#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

// A button: text within the style's button padding, at least the style's
// interaction height. Clicked by the pointer, Space or Enter with focus, or
// the assistive click action.
Response button(Ui& ui, std::string_view text, const ButtonOptions& options = {});
// A label that shows whether it is selected (list rows, tabs).
Response selectable(Ui& ui, bool selected, std::string_view text);

} // namespace quorvane::app::ui::stock
