// The mode tool strip: the tools of the current work mode in their groups,
// fitted to the width of the row under the top bar; the items that do not
// fit go to its "more" menu. A button press or a pick in a drop-down queues
// the tool's catalogue command, which the frame runs after the bars.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/tool_spec/mode_strip.hpp"

#include <optional>
#include <string>

namespace quorvane::app::ui {
class Response;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::main_bar {

// `measure_label_width` of a text in medium 13 pt, plus 42.
[[nodiscard]] float measure_strip_label_width(ui::Ui& ui, std::string_view text);

// The tooltip of a strip button: its tip, and its shortcut in parentheses
// when it has one (the hand tool shows Space).
[[nodiscard]] std::string strip_button_tooltip(const tool_spec::StripEntry& entry);

// One strip button, icon-only or with its label; queues its command when
// pressed.
ui::Response show_strip_command_button(
    App& app, ui::Ui& ui, const tool_spec::StripEntry& entry, bool show_labels, float min_width);

// The strip of the current mode; `spotlight` marks where a command sits.
void show_mode_task_bar(App& app, ui::Ui& ui, std::optional<catalogue::CatalogCommand> spotlight);

} // namespace quorvane::app::app::main_bar
