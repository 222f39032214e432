// The application menu bar: one title per top-level menu, each with a unique
// access letter (underlined while keyboard navigation is on or Alt is held
// alone), published to the accessibility tree and recorded for the keyboard
// navigation, whose focus requests it carries out at the end of its pass.
#pragma once

#include "app/src/tool_spec/menu_label.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::widgets {

// One top-level menu as the bar draws it. `fill` draws the drop-down's
// entries (given the title text and the bottom edge of the bar's titles of
// the previous pass) and carries out the chosen command.
struct AppMenu {
    tool_spec::MenuLabelSource label{};
    std::function<void(ui::Ui&, std::string_view, std::optional<float>)> fill{};
};

struct MenuAccessKey {
    std::uint8_t key = 255;      // the toolkit's key code; 255 none
    std::size_t byte_offset = 0; // of the character that shows it
};

// The letter key a title character stands for: A–Z for ASCII letters, the
// base letter for accented Latin letters (É gives E), none otherwise.
[[nodiscard]] std::optional<std::uint8_t> access_letter_key(char32_t c);

// Unique keys: first the titles' first characters, then, for the titles
// left without one, their first character whose key is still free.
[[nodiscard]] std::vector<MenuAccessKey>
assign_menu_access_keys(std::span<const std::string_view> titles);

void show_menu_bar(ui::Ui& ui, std::span<const AppMenu> menus);

} // namespace quorvane::app::widgets
