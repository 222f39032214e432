// The menu bar of the window, drawn from the menus of the tool table: each
// drop-down's entries with their icons or check marks, labels, shortcuts and
// availability; the chosen entry's command runs through the App. A command
// this version cannot carry out yet is shown disabled and says so.
#pragma once

#include "app/src/tool_spec/menu_tree.hpp"

#include <optional>
#include <span>
#include <string>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

struct App;

// The strip of menu titles at the top of the window.
void show_app_menu_bar(App& app, ui::Context& ctx);

// The rows of one drop-down (or submenu); a picked command runs before it
// returns.
void show_app_menu_entries(App& app, ui::Ui& ui, std::span<const tool_spec::MenuItem> entries);

// What a command row shows this pass.
struct MenuRowState {
    std::string label{};
    std::optional<std::string> disabled_reason{}; // translated
    std::optional<bool> checked{};                // on/off entries only
};
[[nodiscard]] MenuRowState menu_row_state(const App& app, const tool_spec::MenuItem& item);

// Which rows of `entries` are drawn: hidden rows (platform entries) drop
// out, and a separator stays only between two visible rows.
[[nodiscard]] std::vector<const tool_spec::MenuItem*> visible_menu_rows(std::span<const tool_spec::MenuItem> entries);

} // namespace quorvane::app::app
