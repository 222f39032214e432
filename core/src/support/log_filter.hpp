// What the log lets through: the directives of the log-filter variable
// (SPDLOG_LEVEL, "warn,quorvane_app=trace/motif"), the journal's own
// threshold per target, and the line written to standard error.
// Pure functions: no state, no output.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::support {

// Ordered from the most severe; a level passes a threshold when its number is
// not greater. Off lets nothing through.
enum class LogLevel : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view log_level_word(LogLevel level);

struct LogDirective {
    std::optional<std::string> module{}; // none: every target
    LogLevel level = LogLevel::Error;
    friend bool operator==(const LogDirective&, const LogDirective&) = default;
};

struct LogFilter {
    // Sorted by the length of their module name, shortest first.
    std::vector<LogDirective> directives{};
    std::optional<std::string> pattern{}; // a message must contain it
};

// Reads the variable's text: comma-separated entries, each a level, a module
// name (every level), or "module=level", then optionally "/" and a pattern.
// Entries that cannot be read are left out and described in `problems`.
// No directive at all gives one: every target at level error.
LogFilter parse_log_filter(std::string_view text, std::vector<std::string>& problems);

// The most specific directive whose module is a prefix of `target` decides;
// no such directive lets nothing through. The pattern is not looked at.
bool filter_allows(const LogFilter& filter, LogLevel level, std::string_view target);

// The highest level any directive lets through.
LogLevel highest_filter_level(const LogFilter& filter);

// The program's own targets (their first eight bytes are "quorvane") reach
// the journal from information up; every other target from warnings up.
bool passes_journal_threshold(LogLevel level, std::string_view target);

// "[2025-01-31T14:05:09Z INFO  quorvane] message\n", continuation lines of
// the message indented by four spaces; the level word coloured when asked.
std::string standard_error_line(
    std::time_t utc_seconds,
    LogLevel level,
    std::string_view target,
    std::string_view message,
    bool colour);

} // namespace quorvane::core::support
