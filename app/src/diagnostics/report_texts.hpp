// The texts every journal and report opens with (title, program, system,
// session) and the list of the user's last actions, in the calling thread's
// interface language. Callers switch the thread to the report language first.
#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::app::diagnostics {

inline constexpr std::string_view os_release_path = "/etc/os-release";

// "linux x86_64", then " (PRETTY_NAME)" when `os_release` has that line.
std::string system_text(const std::filesystem::path& os_release = os_release_path);

// "2025-01-31 14:05:09 UTC" (a time before 1970 counts as 1970).
std::string utc_date_time_text(std::chrono::system_clock::time_point time);

// Appends four lines: `title`, the program and its version, the system, the
// session with its start time.
void system_description_text(
    std::string& out,
    std::string_view title,
    std::string_view session_id,
    std::chrono::system_clock::time_point start_time,
    const std::filesystem::path& os_release = os_release_path);

// Appends the actions section: a blank line, its heading, then each action
// entry ("+12.3 s document ouvert") with the known action translated.
void report_actions_text(std::string& out, std::span<const std::string> actions);

} // namespace quorvane::app::diagnostics
