// Letters typed as text, read as key presses by the single-letter shortcuts.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class InputState;
struct Event;
} // namespace quorvane::app::ui

namespace quorvane::app::annotate {

inline constexpr std::uint8_t no_letter_key = 255;

// The key code of the letter when `event` is a text event of exactly one
// ASCII letter (upper-cased), typed with Alt, Ctrl and the command keys up,
// and no press of that key is among the frame's events; otherwise 255.
[[nodiscard]] std::uint8_t
text_event_letter_key(const ui::InputState& input, const ui::Event& event);

} // namespace quorvane::app::annotate
