// The diagnostics of one run: the session identifier, the session logger
// with its journal sink, the thread "journal", the crash hook, and the
// process-wide record they share. init_logging sets it up once; journal_line
// and write_journal_file_line hand texts to the journal from any thread;
// close_session_journal ends it in an orderly way.
#pragma once

#include "app/src/diagnostics/session_journal.hpp"
#include "app/src/i18n/ui_language.hpp"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::diagnostics {

inline constexpr std::string_view diagnostic_folder_name = "diagnostic";

// Set at most once, never freed; the fields under mutexes change.
struct DiagnosticsState {
    std::string session_id{};
    std::filesystem::path reports_folder{};
    std::chrono::steady_clock::time_point start_instant{};
    std::chrono::system_clock::time_point start_time{};
    mutable std::mutex journal_sender_mutex{};
    mutable std::optional<core::support::Sender<JournalMessage>> journal_sender{};
    mutable std::mutex recent_actions_mutex{};
    mutable std::deque<std::string> recent_actions{};
    mutable std::mutex crash_count_mutex{};
    mutable std::uint32_t crash_count = 0;
};

// The record once init_logging has set it up with a diagnostic folder.
const DiagnosticsState* diagnostics_state();

// "2025-01-31-14-05-09-4242": the UTC start time and the process id.
std::string session_id_text(std::chrono::system_clock::time_point time, pid_t pid);

// "+12.3 s document ouvert".
std::string action_entry(std::chrono::steady_clock::duration elapsed, std::string_view text);

// Sets up logging (standard error and, with a diagnostic folder, the
// journal), the crash hook and the thread "journal"; returns the slot through
// which a previous run's report reaches the interface. A second call changes
// nothing and returns a new empty slot.
std::shared_ptr<SessionReportSlot> init_logging(
    const std::optional<std::filesystem::path>& diagnostic_folder, i18n::UiLanguage language);

// Queues one finished text for the journal; dropped when there is no
// journal, or it is finished.
void write_journal_file_line(std::string text);

// Records one user action: kept among the last 40 for crash reports and
// written as "action : +12.3 s text".
void journal_line(std::string_view text);

// Waits at most `limit` until every line queued so far is on disk; a fault
// that ends the process calls it so that its notes are not lost.
void flush_session_journal(std::chrono::milliseconds limit);

// Ends the journal with "fin normale de la session" and waits for the thread
// "journal". Later lines are dropped.
void close_session_journal();

} // namespace quorvane::app::diagnostics
