// Whether a command of the catalogue may run now on the active tab, and if
// not, why: the one test that tool bars, panels, menus, shortcuts and the
// floating bar share before a command runs.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_commands.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// Where a command was issued from.
enum class CommandOrigin : std::uint8_t { Menu = 0, Shortcut = 1, Finder = 2, ToolBar = 3 };

// None when the command may run now. A blocking question over the window
// holds every command; then, by command, the document it needs, its pages,
// the permission it needs, a save under way, and its own precondition
// (text selected, the view turned, the zoom not at its limit).
[[nodiscard]] std::optional<UnavailableReason> check_command_available(
    const app::App& app, catalogue::CatalogCommand command, CommandOrigin origin);

} // namespace quorvane::app::document_actions
