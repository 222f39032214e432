// Combo boxes: a button showing the chosen item that opens a list below it.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"
#include "app/src/ui/response.hpp"
#include "app/src/ui/stock/options.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

// The list (a drop-down of the window, scrolled past the style's combo
// height) holds what `content` draws; picking is the caller's (selectable
// rows, for example), and a click on a row closes the list.
Response combo(
    Ui& ui,
    Id id,
    std::string_view selected_text,
    FunctionRef<void(Ui&)> content,
    const ComboOptions& options = {});
// The drop-down id of a combo box.
[[nodiscard]] Id combo_popup_id(Id combo);

} // namespace quorvane::app::ui::stock
