// The end of the edit session's form design.
#pragma once

#include <cstdint>

namespace quorvane::app::app {

struct App;

// Writes the pending history and the properties of the field being edited,
// closes the form design of the active tab and enters `mode` (the edit mode,
// or the form mode for byte 4).
void finish_edit_session(App& app, std::uint8_t mode);

} // namespace quorvane::app::app
