// Whether an application command can run now, why not, and running it.
// Interface thread only.
#pragma once

#include "app/src/document_actions/app_command.hpp"
#include "app/src/document_actions/unavailable_reason.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// The message shown on a command that this version cannot carry out yet.
inline constexpr std::string_view command_not_ready_id = "menu-not-ready";

// Whether this version carries the command out. Menus show the others
// disabled with command_not_ready_id.
[[nodiscard]] bool app_command_implemented(const AppCommand& command);

// None when the command can run now.
[[nodiscard]] std::optional<UnavailableReason> app_command_unavailable_reason(
    const app::App& app, const AppCommand& command);

// Runs the command when it is implemented and available now; nothing
// otherwise (the caller shows why). True when it ran.
bool execute_app_command(app::App& app, const AppCommand& command, ui::Context& ctx);

} // namespace quorvane::app::document_actions
