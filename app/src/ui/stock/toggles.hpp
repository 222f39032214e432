// Check boxes and radio buttons.
#pragma once

#include "app/src/ui/response.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::ui::stock {

// Toggles `checked` when clicked (the response is then marked changed).
Response checkbox(Ui& ui, bool& checked, std::string_view text);
// A radio button; the caller changes its value when it is clicked.
Response radio(Ui& ui, bool selected, std::string_view text);
// A radio button for one value of a choice: clicking makes it the current one.
template <class T>
Response radio_value(Ui& ui, T& current, T value, std::string_view text) {
    Response r = radio(ui, current == value, text);
    if (r.clicked() && !(current == value)) {
        current = value;
        r.mark_changed();
    }
    return r;
}

} // namespace quorvane::app::ui::stock
