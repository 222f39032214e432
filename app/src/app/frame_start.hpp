// The first steps of a pass: the pass's instants and counters, the
// interface fonts, the repaint notifier of the workers, the idle text
// cursor, the notice of an abnormal end, and the clipboard text left by the
// previous pass.
#pragma once

namespace quorvane::app::ui {
class Context;
struct WindowFrame;
}

namespace quorvane::app::app {

struct App;

// On the first pass of a displayed frame: the frame's start instant and the
// active tab's change counter; on every pass: whether the window is narrow.
void start_pass(App& app, ui::Context& ctx);

// True when the interface fonts are in place. Otherwise installs them, asks
// for a repaint and returns false: the pass then draws nothing, and the next
// one finds the fonts.
bool interface_fonts_ready(App& app, ui::Context& ctx);

// The interface fonts: the built-in faces, with the semibold face also
// under the family "semibold".
void setup_ui_fonts(App& app, ui::Context& ctx);

// Hands the window's repaint target to the workers' notifier once.
void attach_repaint_notifier(App& app, ui::Context& ctx);

// Stops the text cursor blinking after 5 s without activity (so an idle
// window does no work) and starts it again on the next activity.
void keep_idle_cursor(ui::Context& ctx);

// Takes the report of a previous run that ended abnormally, once.
void show_startup_notices(App& app, ui::Context& ctx);

// Replays the save parked while a text edit was applied (or a signature
// placed), once no pointer interaction is active.
void replay_pending_save(App& app, ui::Context& ctx);

// File dialogs are attached to the window the frame runs in.
void attach_dialog_parent(App& app, const ui::WindowFrame& frame);

// Gives the text left for the clipboard to the toolkit.
void hand_over_clipboard_text(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
