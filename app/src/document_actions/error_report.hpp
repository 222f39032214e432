// How a failure reaches the user: an error report (a title, the cause in
// the user's words and the technical details) is logged and shown as an
// error toast whose button opens the details. Engine errors become reports
// here: their own texts are French, their causes are looked up in the
// interface language.
#pragma once

#include "app/src/app/toasts.hpp"
#include "core/src/error/core_error.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

struct ErrorReport {
    std::string title{};
    std::optional<std::string> cause{};
    std::optional<std::string> details{};
};

inline constexpr double error_toast_seconds = 8.0;

// The line logged for a report: the title, " : ", then the details, else
// the cause, else nothing.
[[nodiscard]] std::string error_report_log_line(const ErrorReport& report);

// The toast text: the title alone without a cause, else "toast-error" with
// both.
[[nodiscard]] std::string error_report_toast_text(const ErrorReport& report);

// Logs the report at error level (target quorvane_app::app) and shows it as
// an error toast of 8 s with the button that shows its details.
void report_error(app::App& app, ErrorReport report);

// As report_error, with `button` first and the details button after it.
void report_error_with_button(app::App& app, const ErrorReport& report, app::ToastButton button);

// As report_error, with `front` (at most two buttons) before the details
// button; a sticky toast stays until closed.
void report_error_with_buttons(
    app::App& app, const ErrorReport& report, std::vector<app::ToastButton> front, bool sticky);

// The short cause of an engine error, translated ("cause-not-found" …).
[[nodiscard]] std::string_view core_error_cause_text(const core::error::CoreError& error);

// The cause in the interface language: the short cause, or for the errors
// that carry what the user must know (recoverable pages, a refused field
// value or definition, an image problem, a revoked certificate) a text
// built with it.
[[nodiscard]] std::string localize_core_error(const core::error::CoreError& error);

// The details: the error's own French text; a timestamp failure outside a
// French interface is told in the interface language with its code.
[[nodiscard]] std::string core_error_display_text(const core::error::CoreError& error);

// `text` as a sentence: its first character upper-cased (by the full
// Unicode mapping, which may give several characters) and a full stop
// appended unless it ends with ".", "!", "?" or "…"; an empty text stays
// empty.
[[nodiscard]] std::string error_sentence(std::string text);

// The report of a failed action titled `title`.
[[nodiscard]] ErrorReport error_report_from_core_error(std::string title, const core::error::CoreError& error);

} // namespace quorvane::app::document_actions
