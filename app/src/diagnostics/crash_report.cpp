#include "app/src/diagnostics/crash_report.hpp"

#include "app/src/diagnostics/path_masking.hpp"
#include "app/src/diagnostics/report_texts.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/thread.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace quorvane::app::diagnostics {

namespace fs = std::filesystem;

namespace {

std::terminate_handler previous_terminate = nullptr;
constexpr std::array<int, 5> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, fatal_signals.size()> previous_actions{};
// Set on a thread whose fault was already reported, so the abort that ends
// an uncaught exception does not make a second report.
thread_local bool fault_reported = false;

std::string faulting_thread_name() {
    const std::string& name = core::support::current_thread_name();
    if (name == "main" && static_cast<pid_t>(::syscall(SYS_gettid)) != ::getpid()) {
        return "?";
    }
    return name;
}

// "binary(_ZN3foo3barEv+0x12) [0x…]" with the symbol demangled.
std::string readable_frame(const char* symbol) {
    std::string text(symbol);
    const auto open = text.find('(');
    const auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) {
        return text;
    }
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !demangled) {
        return text;
    }
    text.replace(open + 1, mangled.size(), demangled);
    std::free(demangled);
    return text;
}

void note_in_journal(const std::string& note) {
    write_journal_file_line(note);
}

void report_uncaught_exception() {
    FaultInfo fault{.message = std::nullopt, .location = "?"};
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            fault.message = e.what();
        } catch (const std::string& text) {
            fault.message = text;
        } catch (const char* text) {
            fault.message = std::string(text);
        } catch (...) {
        }
    }
    if (!fault_reported) {
        fault_reported = true;
        write_crash_report(fault);
        flush_session_journal(std::chrono::milliseconds(500));
    }
    if (previous_terminate) {
        previous_terminate();
    }
    std::abort();
}

void report_fatal_signal(int signal_number, siginfo_t*, void*) {
    if (!fault_reported) {
        fault_reported = true;
        write_crash_report(FaultInfo{
            .message = fmt::format("signal {} ({})", signal_number, strsignal(signal_number)),
            .location = "?"});
        flush_session_journal(std::chrono::milliseconds(500));
    }
    // The previous handler (the system's default) ends the process.
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) {
        if (fatal_signals[i] == signal_number) {
            sigaction(signal_number, &previous_actions[i], nullptr);
        }
    }
    raise(signal_number);
}

} // namespace

std::string current_stack_trace() {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    if (count <= 0) {
        return "unsupported backtrace";
    }
    char** symbols = backtrace_symbols(frames.data(), count);
    std::string trace;
    for (int i = 0; i < count; ++i) {
        trace += fmt::format(
            "{:4}: {}\n",
            i,
            symbols ? readable_frame(symbols[i])
                    : fmt::format("{}", frames[static_cast<std::size_t>(i)]));
    }
    std::free(symbols);
    if (!trace.empty()) {
        trace.pop_back();
    }
    return trace;
}

std::string crash_report_text(const CrashReportParts& parts) {
    std::string text;
    system_description_text(
        text,
        i18n::tr_args("report-crash-title", {{"app", std::string("Quorvane")}}),
        parts.session_id,
        parts.start_time);
    const double seconds =
        parts.elapsed.count() < 0 ? 0.0 : std::chrono::duration<double>(parts.elapsed).count();
    text += i18n::tr_args("report-moment", {{"seconds", fmt::format("{:.1f}", seconds)}});
    text += '\n';
    text += i18n::tr_args("report-thread", {{"value", parts.thread_name}});
    text += '\n';
    text += i18n::tr_args("report-panic", {{"value", parts.fault.message.value_or("")}});
    text += '\n';
    text += i18n::tr_args("report-location", {{"value", parts.fault.location}});
    text += '\n';
    report_actions_text(text, parts.actions);
    text += '\n';
    text += i18n::tr("report-trace");
    text += '\n';
    text += parts.trace;
    text += '\n';
    return text;
}

void write_crash_report(const FaultInfo& fault) {
    const DiagnosticsState* state = diagnostics_state();
    if (!state) {
        return;
    }
    std::uint32_t number = 0;
    {
        const std::lock_guard guard(state->crash_count_mutex);
        number = ++state->crash_count;
    }
    if (number > reported_faults) {
        note_in_journal(fmt::format("panique n° {} (pas de rapport supplémentaire)", number));
        return;
    }
    std::vector<std::string> actions;
    {
        const std::lock_guard guard(state->recent_actions_mutex);
        actions.assign(state->recent_actions.begin(), state->recent_actions.end());
    }
    CrashReportParts parts{
        .session_id = state->session_id,
        .start_time = state->start_time,
        .elapsed = std::chrono::steady_clock::now() - state->start_instant,
        .thread_name = faulting_thread_name(),
        .fault = fault,
        .actions = actions,
        .trace = current_stack_trace()};
    const i18n::UiLanguage own = i18n::thread_language();
    i18n::set_thread_language(i18n::report_language());
    const std::string text = mask_user_paths(crash_report_text(parts));
    i18n::set_thread_language(own);

    const fs::path path =
        state->reports_folder / fmt::format("{}-panique-{}.txt", state->session_id, number);
    std::error_code ec;
    fs::create_directories(state->reports_folder, ec);
    if (ec) {
        note_in_journal(fmt::format("panique : rapport impossible ({})", ec.message()));
        return;
    }
    const auto written = core::atomic_write::write_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) {
        note_in_journal(fmt::format("panique : rapport impossible ({})", written.error()));
        return;
    }
    note_in_journal(fmt::format("panique : rapport {}", path.string()));
}

void install_crash_hook() {
    previous_terminate = std::set_terminate(&report_uncaught_exception);
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) {
        struct sigaction action{};
        action.sa_sigaction = &report_fatal_signal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(fatal_signals[i], &action, &previous_actions[i]);
    }
}

} // namespace quorvane::app::diagnostics
