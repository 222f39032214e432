// The panels on the right of the window: the task panels, the redaction
// task panel, the edit mode's panel, the Fill & Sign task panel, the
// inspector and the collapsed inspector strip with its show button.
//
// Reduced for now (each panel's content comes with its own tool): every
// panel shows its title and a close button; the inspector shows that it
// has nothing to inspect; the strip's button shows the inspector.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The file-tool panel of the current task panel; closing it closes the task panel.
void show_file_tool_panel(App& app, ui::Context& ctx);
void show_redaction_task_panel(App& app, ui::Context& ctx);
void show_edit_and_form_hints(App& app, ui::Context& ctx);
void fill_sign_tool_state(App& app, ui::Context& ctx);
// The inspector; its close button hides it.
void show_inspector_panel(App& app, ui::Context& ctx);
// The collapsed inspector: a narrow strip whose button shows it.
void inspector_toggle(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
