// SDL's key codes (logical: what the layout types) and scancodes (physical:
// the position on a standard keyboard) as the toolkit's keys. Plain integers
// here, so the tables can be checked without SDL.
#pragma once

#include "app/src/ui/keys.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::ui::platform {

[[nodiscard]] std::optional<Key> key_from_sdl_keycode(std::int32_t keycode);
[[nodiscard]] std::optional<Key> key_from_sdl_scancode(std::int32_t scancode);
// SDL's modifier bits (KMOD_*): Ctrl gives ctrl and command (the command
// modifier of Linux); the GUI key is no modifier of the chords.
[[nodiscard]] Modifiers modifiers_from_sdl(std::uint16_t mod);

} // namespace quorvane::app::ui::platform
