// Crash reports: when a thread hits an internal fault (an exception nobody
// caught, a failed check, a fatal signal) the crash hook writes
// "rapports/<session>-panique-<n>.txt" (atomically: a report is whole or
// absent), notes it in the journal, then lets the fault take its usual
// course. Only the first three faults of a run get a report.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::app::diagnostics {

inline constexpr unsigned reported_faults = 3;

struct FaultInfo {
    std::optional<std::string> message{}; // none when the fault carries no text
    std::string location{};               // "file:line", or "?" when unknown
};

// The parts of one report, gathered on the faulting thread.
struct CrashReportParts {
    std::string session_id{};
    std::chrono::system_clock::time_point start_time{};
    std::chrono::steady_clock::duration elapsed{};
    std::string thread_name{};
    FaultInfo fault{};
    std::span<const std::string> actions{};
    std::string trace{};
};

// The report in the calling thread's language, unmasked.
std::string crash_report_text(const CrashReportParts& parts);

// The stack of the calling thread, one numbered frame per line from the
// innermost; "unsupported backtrace" when none can be captured.
std::string current_stack_trace();

// The body of the crash hook; does nothing without diagnostics.
void write_crash_report(const FaultInfo& fault);

// Installs the hook for uncaught exceptions and fatal signals, keeping the
// handlers in place before it. Called once, by init_logging.
void install_crash_hook();

} // namespace quorvane::app::diagnostics
