// Carrying out the frame's tool commands, one after the other in list order,
// on the application and its active tab; and whether a catalogue command
// shows as switched on in menus and tool strips.
#pragma once

#include "app/src/app/tool_commands/tool_command.hpp"

#include <cstdint>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

namespace tabs {
struct Tab;
}

// Consumes the list. A command whose preconditions fail (no selection, the
// crop tool closed) does nothing; an unavailable catalogue command shows
// why. Only catalogue commands write to the journal.
void execute_command(App& app, ToolCommands commands, ui::Context& ctx);

// Whether the crop button may apply the crop tool's margins: the tool is
// open and they leave at least 3 points of every page the crop applies to.
[[nodiscard]] bool crop_button_enabled(const tabs::Tab& tab);

// The pages a crop applies to, by the crop scope: every page (0) or the
// chosen pages (1).
[[nodiscard]] std::vector<std::uint64_t> crop_page_indices(const tabs::Tab& tab);

} // namespace quorvane::app::app
