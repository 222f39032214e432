#include "app/src/diagnostics/session_diagnostics.hpp"

#include "app/src/diagnostics/crash_report.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"
#include "core/src/support/utc_time.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace quorvane::app::diagnostics {

namespace fs = std::filesystem;

namespace {

std::atomic<const DiagnosticsState*> state_cell{nullptr};
std::mutex state_set_lock;
std::mutex journal_thread_lock;
// Never destroyed: a process that ends without finishing the journal must
// not join (or terminate on) the thread at static destruction.
std::optional<std::jthread>& journal_thread = *new std::optional<std::jthread>();

void journal_writer(std::string line) {
    write_journal_file_line(std::move(line));
}

} // namespace

const DiagnosticsState* diagnostics_state() {
    return state_cell.load(std::memory_order_acquire);
}

std::string session_id_text(std::chrono::system_clock::time_point time, pid_t pid) {
    return fmt::format("{:%Y-%m-%d-%H-%M-%S}-{}", core::support::utc_calendar(time), pid);
}

std::string action_entry(std::chrono::steady_clock::duration elapsed, std::string_view text) {
    const double seconds =
        elapsed.count() < 0 ? 0.0 : std::chrono::duration<double>(elapsed).count();
    return fmt::format("+{:.1f} s {}", seconds, text);
}

std::shared_ptr<SessionReportSlot>
init_logging(const std::optional<fs::path>& diagnostic_folder, i18n::UiLanguage language) {
    i18n::set_report_language(language);
    auto slot = std::make_shared<SessionReportSlot>();
    core::support::init_logging(core::support::logging_setup_from_environment(
        diagnostic_folder.has_value(), &journal_writer));
    if (!diagnostic_folder) {
        return slot;
    }
    const auto start_time = std::chrono::system_clock::now();
    auto [sender, receiver] = core::support::channel<JournalMessage>();
    auto* state = new DiagnosticsState;
    state->session_id = session_id_text(start_time, getpid());
    state->reports_folder = *diagnostic_folder / reports_folder_name;
    state->start_instant = std::chrono::steady_clock::now();
    state->start_time = start_time;
    state->journal_sender = std::move(sender);
    {
        const std::lock_guard guard(state_set_lock);
        if (state_cell.load(std::memory_order_acquire)) {
            delete state; // the channel closes with it
            return slot;
        }
        state_cell.store(state, std::memory_order_release);
    }
    install_crash_hook();
    auto thread = core::support::spawn_named(
        "journal",
        [folder = *diagnostic_folder,
         session_id = state->session_id,
         start_time,
         receiver = std::make_shared<core::support::Receiver<JournalMessage>>(std::move(receiver)),
         journal_slot = slot] {
            run_session_journal(folder, session_id, start_time, std::move(*receiver), journal_slot);
        });
    if (thread) {
        const std::lock_guard guard(journal_thread_lock);
        if (journal_thread) {
            journal_thread->detach();
        }
        journal_thread = std::move(*thread);
    }
    return slot;
}

void write_journal_file_line(std::string text) {
    const DiagnosticsState* state = diagnostics_state();
    if (!state) {
        return;
    }
    const std::lock_guard guard(state->journal_sender_mutex);
    if (state->journal_sender) {
        state->journal_sender->send(JournalMessage{JournalMessage::Kind::Line, std::move(text)});
    }
}

void journal_line(std::string_view text) {
    const DiagnosticsState* state = diagnostics_state();
    if (!state) {
        return;
    }
    std::string entry = action_entry(std::chrono::steady_clock::now() - state->start_instant, text);
    {
        const std::lock_guard guard(state->recent_actions_mutex);
        if (state->recent_actions.size() >= kept_actions) {
            state->recent_actions.pop_front();
        }
        state->recent_actions.push_back(entry);
    }
    write_journal_file_line("action : " + entry);
}

void flush_session_journal(std::chrono::milliseconds limit) {
    const DiagnosticsState* state = diagnostics_state();
    if (!state) {
        return;
    }
    auto written = std::make_shared<std::atomic<bool>>(false);
    {
        const std::lock_guard guard(state->journal_sender_mutex);
        if (!state->journal_sender || !state->journal_sender->send(JournalMessage{
                                          JournalMessage::Kind::Flush, {}, written})) {
            return;
        }
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!written->load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void close_session_journal() {
    const DiagnosticsState* state = diagnostics_state();
    if (!state) {
        return;
    }
    {
        const std::lock_guard guard(state->journal_sender_mutex);
        if (auto sender = std::exchange(state->journal_sender, std::nullopt)) {
            sender->send(JournalMessage{JournalMessage::Kind::End, {}});
        }
    }
    std::optional<std::jthread> thread;
    {
        const std::lock_guard guard(journal_thread_lock);
        thread = std::exchange(journal_thread, std::nullopt);
    }
    if (thread && thread->joinable()) {
        thread->join();
    }
}

} // namespace quorvane::app::diagnostics
