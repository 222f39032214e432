// The full-screen presentation of the window: the system's full screen and
// the reading mode, both of which hide the bars. The time the presentation
// began is kept in the toolkit's temporary memory for the floating bar.
#pragma once

#include "app/src/ui/id.hpp"

#include <optional>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// Where the time of entering a presentation (seconds on the input clock) is kept.
[[nodiscard]] ui::Id presentation_started_id();
[[nodiscard]] std::optional<double> presentation_started_at(const ui::Context& ctx);

// F11: into the system full screen, or out of it when the window is in it
// (a reading mode in force is left for the full screen).
void toggle_full_screen(App& app, ui::Context& ctx);

// Ctrl+Shift+H: the reading mode ends when it is on; otherwise, with a
// document, it begins (leaving the system full screen first).
void toggle_reading_mode(App& app, ui::Context& ctx);

// Escape during a presentation: everything ends; the window leaves the
// system full screen unless it was only the reading mode.
void leave_presentation(App& app, ui::Context& ctx);

// Once a pass: a reading mode left on while the active tab has no document ends.
void end_reading_mode_without_document(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
