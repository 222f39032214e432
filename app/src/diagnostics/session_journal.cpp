#include "app/src/diagnostics/session_journal.hpp"

#include "app/src/diagnostics/path_masking.hpp"
#include "app/src/diagnostics/report_texts.hpp"
#include "app/src/i18n/language_choice.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/support/utf8.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quorvane::app::diagnostics {

namespace fs = std::filesystem;

namespace {

// The whole file as valid UTF-8, or none.
std::optional<std::string> read_utf8_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !core::support::is_valid_utf8(text)) {
        return std::nullopt;
    }
    return text;
}

std::vector<std::string> split_journal_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

// Runs `build` with the calling thread switched to the report language.
template <class F>
std::string in_report_language(F&& build) {
    const i18n::UiLanguage own = i18n::thread_language();
    i18n::set_thread_language(i18n::report_language());
    std::string text = build();
    i18n::set_thread_language(own);
    return text;
}

std::string
journal_header(const std::string& session_id, std::chrono::system_clock::time_point start_time) {
    std::string description = in_report_language([&] {
        std::string out;
        system_description_text(
            out,
            i18n::tr_args("report-journal-title", {{"app", std::string("Quorvane")}}),
            session_id,
            start_time);
        return out;
    });
    while (!description.empty() && std::isspace(static_cast<unsigned char>(description.back()))) {
        description.pop_back();
    }
    return fmt::format("session {}\n{}\n", session_id, description);
}

// The newest report of `session_id` in `reports`, by the greatest name.
std::optional<fs::path> newest_report_of(const fs::path& reports, std::string_view session_id) {
    std::error_code ec;
    fs::directory_iterator it(reports, ec);
    if (ec) {
        return std::nullopt;
    }
    std::optional<fs::path> best;
    const std::string prefix = std::string(session_id) + "-";
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (!core::support::is_valid_utf8(name) || !name.starts_with(prefix)) {
            continue;
        }
        if (!best || it->path().native() > best->native()) {
            best = it->path();
        }
    }
    return best;
}

void store_masked_file(const fs::path& path, SessionReportSlot& slot) {
    if (auto text = read_utf8_file(path)) {
        store_session_report(slot, SessionReport{mask_user_paths(*text), path});
    }
}

} // namespace

void store_session_report(SessionReportSlot& slot, SessionReport report) {
    std::optional<ui::RepaintHandle> context;
    {
        const std::lock_guard guard(slot.mutex);
        slot.report = std::move(report);
        context = slot.context;
    }
    if (context) {
        context->request_repaint();
    }
}

std::optional<SessionReport>
take_session_report(SessionReportSlot& slot, const ui::RepaintHandle& context) {
    const std::lock_guard guard(slot.mutex);
    if (!slot.context) {
        slot.context = context;
    }
    return std::exchange(slot.report, std::nullopt);
}

std::uint64_t write_journal_text(int fd, std::string_view text, std::uint64_t count) {
    if (count > journal_size_limit) {
        return count;
    }
    std::string masked = mask_user_paths(text);
    masked += '\n';
    std::size_t done = 0;
    while (done < masked.size()) {
        const ssize_t n = ::write(fd, masked.data() + done, masked.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // a write error loses this text only
        }
        done += static_cast<std::size_t>(n);
    }
    return count + masked.size();
}

std::optional<PreviousJournal> read_previous_journal(std::string_view text) {
    const auto first_end = text.find('\n');
    std::string_view first = text.substr(0, first_end);
    if (first_end != std::string_view::npos && first.ends_with('\r')) {
        first.remove_suffix(1);
    }
    if (text.empty() || !first.starts_with("session ")) {
        return std::nullopt;
    }
    PreviousJournal previous;
    previous.session_id = std::string(first.substr(8));
    const std::vector<std::string> lines = split_journal_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            previous.session_log += '\n';
        }
        previous.session_log += lines[i];
        if (lines[i].starts_with("action : ")) {
            previous.actions.push_back(lines[i].substr(9));
        }
    }
    if (previous.actions.size() > kept_actions) {
        previous.actions.erase(
            previous.actions.begin(),
            previous.actions.end() - static_cast<std::ptrdiff_t>(kept_actions));
    }
    previous.ended_normally = !lines.empty() && lines.back() == normal_end_line;
    return previous;
}

std::string
stop_report_text(const PreviousJournal& previous, std::chrono::system_clock::time_point now) {
    std::string text = i18n::tr_args("report-stop-title", {{"app", std::string("Quorvane")}});
    text += '\n';
    text += i18n::tr("report-stop-body");
    text += "\n\n";
    text += i18n::tr("report-session-log");
    text += '\n';
    text += previous.session_log;
    text += '\n';
    text += i18n::tr_args("report-next-launch", {{"date", utc_date_time_text(now)}});
    text += '\n';
    report_actions_text(text, previous.actions);
    return text;
}

void report_abnormal_end(
    const fs::path& diagnostic_folder, const PreviousJournal& previous, SessionReportSlot& slot) {
    const fs::path reports = diagnostic_folder / reports_folder_name;
    if (const auto crash = newest_report_of(reports, previous.session_id)) {
        store_masked_file(*crash, slot);
        return;
    }
    std::error_code ec;
    fs::create_directories(reports, ec);
    if (ec) {
        return;
    }
    const std::string text = mask_user_paths(in_report_language(
        [&] { return stop_report_text(previous, std::chrono::system_clock::now()); }));
    const fs::path path = reports / (previous.session_id + "-arret.txt");
    const auto written = core::atomic_write::write_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) {
        return;
    }
    store_masked_file(path, slot);
}

void prune_reports(const fs::path& reports) {
    std::error_code ec;
    fs::directory_iterator it(reports, ec);
    if (ec) {
        return;
    }
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        entries.push_back(it->path());
    }
    if (entries.size() <= kept_report_files) {
        return;
    }
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().native() < b.filename().native();
    });
    for (std::size_t i = 0; i + kept_report_files < entries.size(); ++i) {
        fs::remove_all(entries[i], ec); // a file that stays is of no consequence
    }
}

void run_session_journal(
    const fs::path& diagnostic_folder,
    const std::string& session_id,
    std::chrono::system_clock::time_point start_time,
    core::support::Receiver<JournalMessage> receiver,
    std::shared_ptr<SessionReportSlot> slot) {
    std::error_code ec;
    fs::create_directories(diagnostic_folder, ec);
    if (ec) {
        std::fprintf(
            stderr,
            "journal impossible dans %s : %s\n",
            diagnostic_folder.c_str(),
            ec.message().c_str());
        return;
    }
    const fs::path journal = diagnostic_folder / journal_file_name;
    if (const auto text = read_utf8_file(journal)) {
        if (const auto previous = read_previous_journal(*text);
            previous && !previous->ended_normally) {
            report_abnormal_end(diagnostic_folder, *previous, *slot);
        }
        fs::rename(journal, diagnostic_folder / previous_journal_file_name, ec);
    }
    prune_reports(diagnostic_folder / reports_folder_name);
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    std::uint64_t count = write_journal_text(fd, journal_header(session_id, start_time), 0);
    while (auto message = receiver.recv()) {
        if (message->kind == JournalMessage::Kind::End) {
            write_journal_text(fd, normal_end_line, 0);
            break;
        }
        if (message->kind == JournalMessage::Kind::Flush) {
            if (message->written) {
                message->written->store(true);
            }
            continue;
        }
        count = write_journal_text(fd, message->text, count);
    }
    ::close(fd);
}

} // namespace quorvane::app::diagnostics
