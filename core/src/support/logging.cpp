#include "core/src/support/logging.hpp"

#include <spdlog/sinks/sink.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace quorvane::core::support {

namespace {

struct SessionLogger {
    LogFilter filter{};
    bool journal_enabled = false;
    JournalLineWriter journal_writer = nullptr;
    bool colour = false;
};

// Set once by init_logging and never freed: records may be made by any
// thread up to the very end of the process.
std::atomic<const SessionLogger*> installed_logger{nullptr};
std::mutex install_lock;
std::mutex standard_error_lock;

LogLevel level_of(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::trace:
        return LogLevel::Trace;
    case spdlog::level::debug:
        return LogLevel::Debug;
    case spdlog::level::info:
        return LogLevel::Info;
    case spdlog::level::warn:
        return LogLevel::Warn;
    case spdlog::level::err:
    case spdlog::level::critical:
        return LogLevel::Error;
    default:
        return LogLevel::Off;
    }
}

spdlog::level::level_enum spdlog_level_of(LogLevel level) {
    switch (level) {
    case LogLevel::Trace:
        return spdlog::level::trace;
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        break;
    }
    return spdlog::level::off;
}

bool colour_wanted(const std::optional<std::string>& style) {
    if (style == "always") {
        return true;
    }
    if (style == "never") {
        return false;
    }
    const char* term = std::getenv("TERM");
    return isatty(STDERR_FILENO) != 0 && term && std::string_view(term) != "dumb";
}

class SessionSink final : public spdlog::sinks::sink {
public:
    void log(const spdlog::details::log_msg& msg) override {
        const SessionLogger* session = installed_logger.load(std::memory_order_acquire);
        if (!session) {
            return;
        }
        const LogLevel level = level_of(msg.level);
        const std::string_view target(msg.logger_name.data(), msg.logger_name.size());
        const std::string_view message(msg.payload.data(), msg.payload.size());
        if (filter_allows(session->filter, level, target) &&
            (!session->filter.pattern ||
             message.find(*session->filter.pattern) != std::string_view::npos)) {
            const auto seconds = std::chrono::system_clock::to_time_t(msg.time);
            const std::string line =
                standard_error_line(seconds, level, target, message, session->colour);
            const std::lock_guard guard(standard_error_lock);
            // A failed write loses the record for this sink only.
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        }
        if (session->journal_enabled && session->journal_writer &&
            passes_journal_threshold(level, target)) {
            std::string line(log_level_word(level));
            line += ' ';
            line += target;
            line += " : ";
            line += message;
            session->journal_writer(std::move(line));
        }
    }
    void flush() override {}
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}
};

const std::shared_ptr<SessionSink>& session_sink() {
    static const auto sink = std::make_shared<SessionSink>();
    return sink;
}

} // namespace

LoggingSetup logging_setup_from_environment(bool journal_enabled, JournalLineWriter writer) {
    const auto read = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return LoggingSetup{
        .journal_enabled = journal_enabled,
        .journal_writer = writer,
        .filter_text = read("SPDLOG_LEVEL"),
        .style_text = read("QUORVANE_LOG_STYLE")};
}

bool init_logging(const LoggingSetup& setup) {
    const std::lock_guard guard(install_lock);
    if (installed_logger.load(std::memory_order_acquire)) {
        return false;
    }
    std::vector<std::string> problems;
    auto* session = new SessionLogger{
        .filter = parse_log_filter(setup.filter_text.value_or(""), problems),
        .journal_enabled = setup.journal_enabled,
        .journal_writer = setup.journal_writer,
        .colour = colour_wanted(setup.style_text)};
    for (const auto& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    const LogLevel facade = std::max(LogLevel::Info, highest_filter_level(session->filter));
    installed_logger.store(session, std::memory_order_release);
    spdlog::set_level(spdlog_level_of(facade));
    return true;
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
    const std::string name(target);
    if (auto existing = spdlog::get(name)) {
        return existing;
    }
    auto made = std::make_shared<spdlog::logger>(name, session_sink());
    try {
        // Registration gives the new logger the level init_logging set.
        spdlog::initialize_logger(made);
    } catch (const spdlog::spdlog_ex&) {
        // Another thread registered the same target first.
        if (auto existing = spdlog::get(name)) {
            return existing;
        }
    }
    return made;
}

bool log_enabled(LogLevel level, std::string_view target) {
    const SessionLogger* session = installed_logger.load(std::memory_order_acquire);
    if (!session || level == LogLevel::Off) {
        return false;
    }
    return filter_allows(session->filter, level, target) ||
           (session->journal_enabled && passes_journal_threshold(level, target));
}

} // namespace quorvane::core::support
