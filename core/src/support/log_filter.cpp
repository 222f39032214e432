#include "core/src/support/log_filter.hpp"

#include "core/src/support/utc_time.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>

namespace quorvane::core::support {

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Also takes spdlog's own words, since the variable carries its name.
std::optional<LogLevel> parse_level_word(std::string_view word) {
    const std::string w = lower_ascii(word);
    if (w == "off") {
        return LogLevel::Off;
    }
    if (w == "error" || w == "err" || w == "critical") {
        return LogLevel::Error;
    }
    if (w == "warn" || w == "warning") {
        return LogLevel::Warn;
    }
    if (w == "info") {
        return LogLevel::Info;
    }
    if (w == "debug") {
        return LogLevel::Debug;
    }
    if (w == "trace") {
        return LogLevel::Trace;
    }
    return std::nullopt;
}

std::string_view trim_spaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void read_directive(
    std::string_view entry, std::vector<LogDirective>& out, std::vector<std::string>& problems) {
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos) {
        if (const auto level = parse_level_word(entry)) {
            out.push_back({std::nullopt, *level});
        } else {
            out.push_back({std::string(entry), LogLevel::Trace});
        }
        return;
    }
    const std::string_view module = entry.substr(0, equals);
    const std::string_view level_text = entry.substr(equals + 1);
    if (level_text.find('=') != std::string_view::npos) {
        problems.push_back(fmt::format("directive de journalisation illisible : {}", entry));
        return;
    }
    if (level_text.empty()) {
        out.push_back({std::string(module), LogLevel::Trace});
        return;
    }
    const auto level = parse_level_word(level_text);
    if (!level) {
        problems.push_back(fmt::format("niveau de journalisation inconnu : {}", entry));
        return;
    }
    out.push_back({std::string(module), *level});
}

} // namespace

std::string_view log_level_word(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "ERROR";
    case LogLevel::Warn:
        return "WARN";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Trace:
        return "TRACE";
    case LogLevel::Off:
        break;
    }
    return "OFF";
}

LogFilter parse_log_filter(std::string_view text, std::vector<std::string>& problems) {
    LogFilter filter;
    std::string_view directives = text;
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        directives = text.substr(0, slash);
        const std::string_view pattern = text.substr(slash + 1);
        if (pattern.find('/') != std::string_view::npos) {
            problems.push_back(fmt::format("plus d'un « / » dans le filtre du journal : {}", text));
        } else {
            filter.pattern = std::string(pattern);
        }
    }
    while (!directives.empty()) {
        const auto comma = directives.find(',');
        const std::string_view entry = trim_spaces(directives.substr(0, comma));
        directives =
            comma == std::string_view::npos ? std::string_view{} : directives.substr(comma + 1);
        if (!entry.empty()) {
            read_directive(entry, filter.directives, problems);
        }
    }
    if (filter.directives.empty()) {
        filter.directives.push_back({std::nullopt, LogLevel::Error});
    }
    std::stable_sort(
        filter.directives.begin(),
        filter.directives.end(),
        [](const LogDirective& a, const LogDirective& b) {
            return (a.module ? a.module->size() : 0) < (b.module ? b.module->size() : 0);
        });
    return filter;
}

bool filter_allows(const LogFilter& filter, LogLevel level, std::string_view target) {
    for (auto it = filter.directives.rbegin(); it != filter.directives.rend(); ++it) {
        if (!it->module || target.starts_with(*it->module)) {
            return level != LogLevel::Off && level <= it->level;
        }
    }
    return false;
}

LogLevel highest_filter_level(const LogFilter& filter) {
    LogLevel highest = LogLevel::Off;
    for (const auto& directive : filter.directives) {
        highest = std::max(highest, directive.level);
    }
    return highest;
}

bool passes_journal_threshold(LogLevel level, std::string_view target) {
    if (level == LogLevel::Off) {
        return false;
    }
    const LogLevel threshold = target.starts_with("quorvane") ? LogLevel::Info : LogLevel::Warn;
    return level <= threshold;
}

std::string standard_error_line(
    std::time_t utc_seconds,
    LogLevel level,
    std::string_view target,
    std::string_view message,
    bool colour) {
    std::string word = fmt::format("{:<5}", log_level_word(level));
    if (colour) {
        const char* code = level == LogLevel::Error   ? "\x1b[31m"
                           : level == LogLevel::Warn  ? "\x1b[33m"
                           : level == LogLevel::Info  ? "\x1b[32m"
                           : level == LogLevel::Debug ? "\x1b[34m"
                                                      : "\x1b[36m";
        word = fmt::format("{}{}\x1b[0m", code, word);
    }
    std::string line =
        fmt::format("[{:%Y-%m-%dT%H:%M:%SZ} {} {}] ", utc_calendar(utc_seconds), word, target);
    for (const char c : message) {
        line += c;
        if (c == '\n') {
            line += "    ";
        }
    }
    line += '\n';
    return line;
}

} // namespace quorvane::core::support
