// The row of two buttons at the foot of the dialogs that ask whether to give
// up changes in progress: "continue" (answer 0) and "discard" (answer 1).
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {

inline constexpr std::uint8_t abandon_continue = 0;
inline constexpr std::uint8_t abandon_discard = 1;

// Writes the answer only when a button is activated (discard wins when both
// are); otherwise the caller's value stays.
void abandon_dialog_buttons(std::uint8_t& answer, ui::Ui& row);

} // namespace quorvane::app::app
