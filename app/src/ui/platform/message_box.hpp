// The desktop's own message dialog: one error message with a title, a
// description and an OK button, shown with no window of the program's own
// (it works after a graphics failure: SDL draws it without OpenGL on X11 and
// asks zenity on Wayland). Blocks until the user answers.
#pragma once

#include <string_view>

namespace quorvane::app::ui::platform {

// False when no dialog could be shown (no display at all).
bool show_error_message_box(std::string_view title, std::string_view message);

} // namespace quorvane::app::ui::platform
