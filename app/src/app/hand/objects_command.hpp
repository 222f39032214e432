// The commands of the edit mode's object tool (cut, copy, paste, arrange,
// align…) as the catalogue issues them: the document's permission first,
// then the edit mode, then the object tool.
#pragma once

#include <cstdint>

namespace quorvane::app::app {

struct App;

// `sub` is the ObjectCommand, `argument` its payload (0 without one).
// Nothing without a document or while work holds it; a document that does
// not allow changes says why. This version has no object tool to act on:
// the edit mode is entered and the user is told the command is not there
// yet ("menu-not-ready").
void run_objects_command(App& app, std::uint8_t sub, std::uint8_t argument);

} // namespace quorvane::app::app
