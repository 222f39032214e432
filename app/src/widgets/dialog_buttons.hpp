// The application's dialog and text buttons, on the toolkit's stock button;
// each records the message id of its text for automation.
#pragma once

#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::widgets {

// A dialog button at least 88 points wide; true when clicked in this frame.
bool dialog_button_clicked(ui::Ui& ui, std::string_view text, bool enabled);

// A button at least 88 by 28 points; true when clicked in this frame or,
// holding keyboard focus, activated by a key.
bool text_button_clicked(ui::Ui& ui, std::string_view text, bool enabled);

} // namespace quorvane::app::widgets
