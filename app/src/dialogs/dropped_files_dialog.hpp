// The question shown when files dropped on the window could go several ways:
// opened in tabs, inserted into the active document, combined into one PDF
// or converted. A way that cannot be taken for these files, or that the
// program cannot take yet, is shown disabled.
#pragma once

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::dialogs {

// Draws the inside of the dropped-files dialog and carries out the choice
// (the dialog closes with it); true when the user cancelled.
bool show_dropped_files_dialog(app::App& app, ui::Context& ctx, ui::Ui& ui);

} // namespace quorvane::app::dialogs
