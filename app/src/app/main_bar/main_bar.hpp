// The main bar under the menus: the top bar that frames the open document
// (its name, save state, mode tabs, the all-tools button, search, undo,
// redo and the more menu), fitted to the window's width every frame, or the
// help-only row while no document is loaded; and under it the row of the
// mode tool strip.
#pragma once

#include <string_view>

namespace quorvane::app::ui {
class Context;
class Ui;
struct FontFamily;
} // namespace quorvane::app::ui

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::main_bar {

inline constexpr float main_bar_height = 44.0f;

// The width of a text laid out on one row in a family and size (points).
[[nodiscard]] float measure_label_width(ui::Ui& ui, std::string_view text, const ui::FontFamily& family, float size);

// The top bar is shown while the active tab has a document and no tool
// works on the page; the help-only row otherwise.
[[nodiscard]] bool top_bar_shown(const App& app);

// The bar in the given row; applies what the user did in it.
void show_main_bar(App& app, ui::Ui& ui);

// The row shown instead of the bar: only the help button, at the right.
void show_help_only_row(App& app, ui::Ui& ui);
void add_help_button(App& app, ui::Ui& ui);

// The main bar's top row (spacing 4, one left-to-right child centred
// vertically): the bar or the help-only row.
void show_main_bar_panel(App& app, ui::Ui& ui);

// The frame's two rows: the main bar, then the mode tool strip (in every
// mode but read); the catalogue commands picked in them run afterwards.
void show_main_bar_rows(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::main_bar
