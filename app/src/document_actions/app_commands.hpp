// Whether an application command can run now, why not, and running it.
// Interface thread only.
#pragma once

#include "app/src/document_actions/app_command.hpp"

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

// Why an action cannot run now; each has one message id. 0 to 6 are the
// document's permissions (print, copy, modify, annotate, fill, fields,
// assemble).
enum class UnavailableReason : std::uint8_t {
    RestrictedPrint = 0,
    RestrictedCopy = 1,
    RestrictedModify = 2,
    RestrictedAnnotate = 3,
    RestrictedFill = 4,
    RestrictedFields = 5,
    RestrictedAssemble = 6,
    QuestionOpen = 7,
    Engine = 8,
    NoDocument = 9,
    OnScreen = 10,
    NoPages = 11,
    Saving = 12,
    NotModified = 13,
    Writing = 14,
    Ocr = 15,
    NothingToUndo = 16,
    NothingToRedo = 17,
    OneTab = 18,
    Gone = 19,
    NoMatches = 20,
    NothingSelected = 21,
    FirstPage = 22,
    LastPage = 23,
    NoBack = 24,
    NoForward = 25,
    NotRotated = 30,
    NoObjectSelected = 34,
    LargestScale = 48,
    SmallestScale = 49,
};
inline constexpr std::uint8_t last_unavailable_reason = 49;

// "reason-restricted-print" … "reason-smallest-scale"; empty beyond 49.
[[nodiscard]] std::string_view unavailable_reason_id(std::uint8_t reason);
[[nodiscard]] inline std::string_view unavailable_reason_id(UnavailableReason reason) {
    return unavailable_reason_id(static_cast<std::uint8_t>(reason));
}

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
