// Whether a command of the catalogue may run now on the active tab, and if
// not, why: the one test that tool bars, panels, menus, shortcuts and the
// floating bar share before a command runs.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/document_actions/unavailable_reason.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// Who asks: an application command (menus), the tool finder, a keyboard
// shortcut, or a display query (tool bars, menus and the status bar asking
// whether to draw a command as available). Menu is the name the menus use
// for an application command; a click on a bar button (ToolBar) is direct
// input like a shortcut, held by a blocking question as one is.
enum class CommandOrigin : std::uint8_t {
    AppCommand = 0,
    Finder = 1,
    Shortcut = 2,
    Display = 3,
    Menu = AppCommand,
    ToolBar = Shortcut,
};

// The commands that stay usable while a full-window screen (the combine
// screen and its siblings) stands in place of the document view.
[[nodiscard]] bool usable_over_full_window_screen(catalogue::CatalogCommand command);

// None when the command may run now. A blocking question over the window
// holds every command that is not a display query; a full-window screen over
// the document holds every command but its own; the field highlight asked
// for display needs a document with fields; then the command's own rules.
[[nodiscard]] std::optional<UnavailableReason> check_command_available(
    const app::App& app, catalogue::CatalogCommand command, CommandOrigin origin);

// The command's own rules on the active tab: the document it needs, its
// pages, the permission it needs, a save under way, and its precondition
// (text selected, the view turned, the zoom not at its limit).
[[nodiscard]] std::optional<UnavailableReason> action_unavailable_reason(
    const app::App& app, catalogue::CatalogCommand command);

// The automation key of the option controls of the command's tool: "opt."
// and the tool's name ("opt.edit-image", "opt.highlight", "opt.crop").
[[nodiscard]] std::string tool_automation_key(catalogue::CatalogCommand command);

} // namespace quorvane::app::document_actions
