// The process that only shows the final graphics-failure message: the text
// before its first blank line is the title, the rest the body. Both go to
// standard error; then to the file QUORVANE_MESSAGE_SORTIE names when it is
// set, else to the desktop's message dialog.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace quorvane::app::lib {

// Title and body of a message text.
std::pair<std::string, std::string> split_message(std::string_view text);

void show_message_process(std::string_view text);

} // namespace quorvane::app::lib
