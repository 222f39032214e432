// Catalogue commands picked in the top bar and the mode tool strip. The
// bars only queue what the user picked while they are drawn; the frame runs
// the queue after them: each command is journalled ("commande " and its
// name), checked for availability, then activated through its tool
// specification, or refused with the toast of its reason.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_commands.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// Where a command was picked; tool bars and panels are 3.
inline constexpr std::uint8_t tool_bar_origin = 3;

// Why the command cannot run now: a dialog holds the window, the engine is
// missing, no document is open, or a tool works on the page. None: it can.
[[nodiscard]] std::optional<document_actions::UnavailableReason>
check_command_available(const App& app, catalogue::CatalogCommand command, std::uint8_t origin);

// Whether an on-page placement or editing tool is in progress.
[[nodiscard]] bool on_screen_tool_active(const App& app);

// Activates the command: switches to its mode when the current one does not
// offer it, ends the running interaction, selects the tool or opens its
// panel. False for a command this version cannot carry out yet.
bool apply_tool_spec(App& app, catalogue::CatalogCommand command);

// Whether a tool or toggle command shows as switched on.
[[nodiscard]] bool command_checked_state(const App& app, catalogue::CatalogCommand command);

// Carries the command out as a press of its button: the journal line, the
// availability, then the activation or the reason's toast.
void run_catalog_command(App& app, catalogue::CatalogCommand command);

// Queues a command picked while the bars are drawn.
void queue_strip_command(App& app, catalogue::CatalogCommand command);

// Runs the queued commands in order, emptying the queue.
void run_strip_commands(App& app);

} // namespace quorvane::app::app
