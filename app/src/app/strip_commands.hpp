// Catalogue commands picked in the top bar and the mode tool strip. The
// bars only queue what the user picked while they are drawn; the frame runs
// the queue after them through the one path of catalogue commands (journal
// line, availability, then the command or the toast of its reason).
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// Whether an on-page placement or editing tool is in progress.
[[nodiscard]] bool on_screen_tool_active(const App& app);

// Queues a command picked while the bars are drawn.
void queue_strip_command(App& app, catalogue::CatalogCommand command);

// Runs the queued commands in order as tool-bar commands, emptying the queue.
void run_strip_commands(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
