#include "core/src/support/logging.hpp"

#include "core/src/support/log_filter.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::support {
namespace {

TEST(Logging, OneLoggerPerTarget) {
    auto engine = logger("quorvane_core::engine");
    auto again = logger("quorvane_core::engine");
    auto other = logger("quorvane_core::object_io");
    EXPECT_EQ(engine.get(), again.get());
    EXPECT_NE(engine.get(), other.get());
    EXPECT_EQ(engine->name(), "quorvane_core::engine");
}

LogFilter filter_of(std::string_view text) {
    std::vector<std::string> problems;
    return parse_log_filter(text, problems);
}

TEST(LogFilter, TheMostSpecificDirectiveDecides) {
    struct Case {
        const char* variable;
        LogLevel level;
        const char* target;
        bool passes;
    };
    const Case cases[] = {
        // Unset: errors only.
        {"", LogLevel::Error, "quorvane_app::x", true},
        {"", LogLevel::Warn, "quorvane_app::x", false},
        {"debug", LogLevel::Debug, "quorvane_core::engine", true},
        {"debug", LogLevel::Trace, "quorvane_core::engine", false},
        {"warn,quorvane_app=trace", LogLevel::Trace, "quorvane_app::diagnostics", true},
        {"warn,quorvane_app=trace", LogLevel::Trace, "quorvane_core::engine", false},
        {"warn,quorvane_app=trace", LogLevel::Warn, "quorvane_core::engine", true},
        // The order in the variable does not matter.
        {"quorvane_app=trace,warn", LogLevel::Info, "quorvane_app::x", true},
        {"quorvane_app=off,debug", LogLevel::Error, "quorvane_app::x", false},
        // A bare module name lets every level of it through, and nothing else.
        {"quorvane_core", LogLevel::Trace, "quorvane_core::pdf", true},
        {"quorvane_core", LogLevel::Error, "libfoo", false},
        // Module names are byte prefixes, case included.
        {"Quorvane=info", LogLevel::Info, "quorvane", false},
        {"info,quorvane_core::engine=debug", LogLevel::Debug, "quorvane_core::engine", true},
        {"info,quorvane_core::engine=debug", LogLevel::Debug, "quorvane_core::pdf", false},
        {"WARNING", LogLevel::Warn, "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " / " + c.target);
        EXPECT_EQ(filter_allows(filter_of(c.variable), c.level, c.target), c.passes);
    }
}

TEST(LogFilter, BadEntriesAreReportedAndLeftOut) {
    std::vector<std::string> problems;
    const LogFilter filter = parse_log_filter("quorvane=loud, ,info,a=b=c/motif", problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("quorvane=loud"), std::string::npos);
    ASSERT_EQ(filter.directives.size(), 1u);
    EXPECT_EQ(filter.directives[0], (LogDirective{std::nullopt, LogLevel::Info}));
    EXPECT_EQ(filter.pattern, "motif");
    EXPECT_EQ(highest_filter_level(filter_of("warn,a=trace,b=debug")), LogLevel::Trace);
}

TEST(LogFilter, TheJournalTakesTheProgramsInformationAndTheLibrariesWarnings) {
    struct Case {
        LogLevel level;
        const char* target;
        bool passes;
    };
    const Case cases[] = {
        {LogLevel::Info, "quorvane", true},
        {LogLevel::Info, "quorvane_app::diagnostics", true},
        {LogLevel::Info, "quorvaneX", true}, // the first eight bytes decide
        {LogLevel::Debug, "quorvane_core::engine", false},
        {LogLevel::Info, "quorvan", false},
        {LogLevel::Info, "mupdf", false},
        {LogLevel::Warn, "mupdf", true},
        {LogLevel::Error, "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(passes_journal_threshold(c.level, c.target), c.passes);
    }
}

TEST(LogFilter, StandardErrorLinesHaveTheTimeLevelAndTarget) {
    // 2025-01-31 14:05:09 UTC.
    const std::time_t when = 1738332309;
    EXPECT_EQ(
        standard_error_line(when, LogLevel::Info, "quorvane", "lancement", false),
        "[2025-01-31T14:05:09Z INFO  quorvane] lancement\n");
    EXPECT_EQ(
        standard_error_line(when, LogLevel::Error, "t", "a\nb", false),
        "[2025-01-31T14:05:09Z ERROR t] a\n    b\n");
    EXPECT_EQ(
        standard_error_line(when, LogLevel::Warn, "t", "m", true),
        "[2025-01-31T14:05:09Z \x1b[33mWARN \x1b[0m t] m\n");
}

} // namespace
} // namespace quorvane::core::support
