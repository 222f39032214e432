// Sliders for a number within a range: drag or click on the rail; with
// keyboard focus the arrow keys step the value (one hundredth of the range,
// or the step) and Home/End go to the ends.
#pragma once

#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

Response slider(Ui& ui, double& value, double lo, double hi, const SliderOptions& options = {});
Response slider(Ui& ui, float& value, float lo, float hi, const SliderOptions& options = {});
Response slider(Ui& ui, int& value, int lo, int hi, const SliderOptions& options = {});

// A value written with `decimals` digits after the point (-1: as needed, at
// most 3, no trailing zeros).
[[nodiscard]] std::string format_number(double value, int decimals);

} // namespace quorvane::app::ui::stock
