// A task panel docked on the left edge of the window, of the fixed width
// the task panels share, filled with the task-panel background.
#pragma once

#include "app/src/ui/function_ref.hpp"
#include "app/src/ui/id.hpp"

#include <string_view>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

void show_left_task_panel(ui::Context& ctx, ui::Id id, ui::FunctionRef<void(ui::Ui&)> content);

// The title row of a task panel: the translated title, the button that
// leaves the tool (when `with_leave`) and the one that hides the panel.
struct TaskPanelHeader {
    bool leave = false;
    bool hide = false;
};
[[nodiscard]] TaskPanelHeader task_panel_header(ui::Ui& ui, std::string_view title_id, bool with_leave);

} // namespace quorvane::app::app
