// A number shown as text that changes when dragged sideways, and becomes a
// text field when clicked (Enter or leaving the field takes the typed value,
// Escape keeps the old one). The caller may give its own formatter and
// parser (a decimal comma, units).
#pragma once

#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

Response drag_value(Ui& ui, double& value, const DragValueOptions& options = {});

// The default text of a value: at most max_decimals digits after the point,
// trailing zeros dropped down to min_decimals.
[[nodiscard]] std::string default_number_text(double value, int min_decimals, int max_decimals);
// The default reading: surrounding spaces ignored, a comma read as the
// decimal point; none when anything else remains.
[[nodiscard]] std::optional<double> default_number_parse(std::string_view text);

} // namespace quorvane::app::ui::stock
