// The mode tabs in the middle of the top bar: one segment per work mode,
// the selected one the current mode; a pick is left for the frame to apply
// at its next pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {
struct App;
enum class AppMode : std::uint8_t;
} // namespace quorvane::app::app

namespace quorvane::app::app::main_bar {

struct ModeTab {
    AppMode mode;
    std::string_view label{};
    std::string_view tip{};
    std::string_view icon{};
    std::string_view automation_key{};
};

// The six tabs in the order they are shown; tab k has the shortcut
// Ctrl+Shift+(k + 1).
[[nodiscard]] const std::array<ModeTab, 6>& mode_tabs();

// "task." and the tab's automation key; empty for a byte that is no mode.
[[nodiscard]] std::string mode_tab_automation_id(std::uint8_t mode);

// The tab's hover text: its tip and its formatted shortcut in parentheses.
[[nodiscard]] std::string mode_tab_hover_text(std::size_t position);

// Draws the tabs as the top bar's fit says (icons, tight padding, icons
// only) and stores their rectangle in the App; a pick goes to the frame's
// mode request.
void show_mode_tabs(App& app, ui::Ui& ui, bool icons, bool tight, bool icon_only);

} // namespace quorvane::app::app::main_bar
