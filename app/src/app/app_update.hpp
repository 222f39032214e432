// One pass of the document window. The toolkit calls `app_update` for every
// pass (a second pass of the same displayed frame when the first was
// discarded). It applies what background work finished, looks after the
// tabs with work in flight, decides what a close of the window means, turns
// keys and dropped files into commands, draws the window and writes the
// stored values that changed, always in the same order. It keeps nothing of
// its own between passes: what it reads and changes lives in the `App`, its
// tabs and the toolkit's memory.
#pragma once

namespace quorvane::app::ui {
class Context;
struct WindowFrame;
} // namespace quorvane::app::ui

namespace quorvane::app::app {

struct App;

void app_update(App& app, ui::Context& ctx, ui::WindowFrame& frame);

// The main window takes window-level input: no blocking dialog and no
// secondary window over it.
[[nodiscard]] bool main_window_has_input(const App& app);

} // namespace quorvane::app::app
