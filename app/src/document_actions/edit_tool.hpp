// The tool of the edit mode on the active tab.
#pragma once

#include <cstdint>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// The edit mode's tool becomes `tool`: 0 Select (text), 1 Add Text, 2 the
// Image tool; find and replace closes. The switch is announced.
void select_edit_tool(app::App& app, std::uint8_t tool);

} // namespace quorvane::app::document_actions
