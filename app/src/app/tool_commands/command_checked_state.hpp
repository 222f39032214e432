// Whether a command of the catalogue shows as switched on in menus and tool
// strips: the tool in use, the zoom fit, the view kind, the panel shown.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"

namespace quorvane::app::app {

struct App;

// Reads the application only. Commands without an on state are off.
[[nodiscard]] bool command_checked_state(const App& app, catalogue::CatalogCommand command);

} // namespace quorvane::app::app
