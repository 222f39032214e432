// The session journal "diagnostic/journal.txt": one thread, "journal", owns
// the file; every other thread hands it finished texts over a channel and
// never waits for the disk. At start the thread reads the previous run's
// journal: one without the last line "fin normale de la session" ended
// abnormally, and its crash report (or a stop report written now) is handed
// to the interface through the SessionReportSlot. The previous journal is
// kept as "journal-precedent.txt" and "rapports" keeps its ten newest files.
#pragma once

#include "app/src/ui/repaint.hpp"
#include "core/src/support/channel.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::diagnostics {

inline constexpr std::string_view journal_file_name = "journal.txt";
inline constexpr std::string_view previous_journal_file_name = "journal-precedent.txt";
inline constexpr std::string_view reports_folder_name = "rapports";
inline constexpr std::string_view normal_end_line = "fin normale de la session";
inline constexpr std::uint64_t journal_size_limit = 2'097'152;
inline constexpr std::size_t kept_report_files = 10;
inline constexpr std::size_t kept_actions = 40;

// A previous run's report, masked, for the interface to show.
struct SessionReport {
    std::string text{};
    std::filesystem::path path{};
};

// Shared by the thread "journal" and the application state. The interface
// registers its repaint handle and takes the report out to show it.
struct SessionReportSlot {
    std::mutex mutex{};
    std::optional<SessionReport> report{};
    std::optional<ui::RepaintHandle> context{};
};

// Puts `report` into the slot (replacing one still there) and wakes the
// interface when it has registered.
void store_session_report(SessionReportSlot& slot, SessionReport report);

// For the interface's frame: registers `context` when none is, and takes any
// report out of the slot.
std::optional<SessionReport>
take_session_report(SessionReportSlot& slot, const ui::RepaintHandle& context);

struct JournalMessage {
    // Flush: raise `written` once every earlier line is on disk.
    enum class Kind : std::uint8_t { Line, End, Flush };
    Kind kind = Kind::Line;
    std::string text{};
    std::shared_ptr<std::atomic<bool>> written{};
};

// Writes `text` masked and a line feed, straight to `fd`, while `count` is
// within the size limit; returns the new count (grown even on a failed write).
std::uint64_t write_journal_text(int fd, std::string_view text, std::uint64_t count);

// What the previous journal says.
struct PreviousJournal {
    std::string session_id{};
    std::string session_log{};          // its lines joined by line feeds
    std::vector<std::string> actions{}; // the last 40 action entries, oldest first
    bool ended_normally = false;
};

// None when the text's first line does not begin with "session ".
std::optional<PreviousJournal> read_previous_journal(std::string_view text);

// The stop report of a run that ended abnormally, in the calling thread's
// language, unmasked.
std::string
stop_report_text(const PreviousJournal& previous, std::chrono::system_clock::time_point now);

// For a run that ended abnormally: its newest crash report, else a stop
// report written now; stored in `slot`.
void report_abnormal_end(
    const std::filesystem::path& diagnostic_folder,
    const PreviousJournal& previous,
    SessionReportSlot& slot);

// Deletes the entries of `reports` with the smallest names beyond the ten newest.
void prune_reports(const std::filesystem::path& reports);

// The body of the thread "journal"; returns once the journal is finished
// (End received) or cannot be kept.
void run_session_journal(
    const std::filesystem::path& diagnostic_folder,
    const std::string& session_id,
    std::chrono::system_clock::time_point start_time,
    core::support::Receiver<JournalMessage> receiver,
    std::shared_ptr<SessionReportSlot> slot);

} // namespace quorvane::app::diagnostics
