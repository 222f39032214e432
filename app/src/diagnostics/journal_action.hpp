// One line of the session journal for a user action, from a format and its
// arguments: "action : +12.3 s mode Edit".
#pragma once

#include "app/src/diagnostics/session_diagnostics.hpp"

#include <fmt/format.h>

#include <utility>

namespace quorvane::app::diagnostics {

template <class... Args>
void journal_action(fmt::format_string<Args...> format, Args&&... args) {
    journal_line(fmt::format(format, std::forward<Args>(args)...));
}

} // namespace quorvane::app::diagnostics
