// Text labels and headings.
#pragma once

#include "app/src/ui/galley.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <memory>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

Response label(Ui& ui, std::string_view text, const LabelOptions& options = {});
// A laid-out text, as is.
Response label_galley(
    Ui& ui, std::shared_ptr<const Galley> galley, Color32 color, Sense sense = Sense::hover());
// A label in the style's heading text.
Response heading(Ui& ui, std::string_view text);

} // namespace quorvane::app::ui::stock
