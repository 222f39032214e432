#include "app/src/jobs/save_job.hpp"

#include "app/src/i18n/translate.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace quorvane::app::jobs {

namespace fs = std::filesystem;
using core::atomic_write::FileIdentity;

namespace {

// The metadata of `target` could not be read: the file counts as gone only
// when nothing is at the path any more and the folder it was in is still
// there. Anything that cannot be judged lets the save write (and report its
// own failure if the write fails).
std::optional<DiskVerdict> existence_check(const fs::path& target) {
    struct stat entry {};
    if (::lstat(target.c_str(), &entry) == 0 || errno != ENOENT) {
        return std::nullopt;
    }
    if (target.empty() || target == target.root_path()) {
        return std::nullopt;
    }
    const fs::path parent = target.parent_path();
    std::error_code ec;
    if (!parent.empty() && fs::is_directory(parent, ec)) {
        return DiskVerdict::GoneFromDisk;
    }
    return std::nullopt;
}

} // namespace

std::optional<DiskVerdict> disk_check(const fs::path& target, const FileIdentity& identity) {
    if (!core::atomic_write::identity_known(identity)) {
        return std::nullopt;
    }
    const auto current = core::atomic_write::read_file_identity(target);
    if (!current) {
        return existence_check(target);
    }
    if (!core::atomic_write::file_unchanged(identity, *current)) {
        return DiskVerdict::ChangedOnDisk;
    }
    return std::nullopt;
}

SaveOutcome save_job_work(const SaveRequest& request) {
    SaveOutcome outcome{.path = request.target};
    if (const auto verdict = disk_check(request.target, request.identity)) {
        outcome.disk_verdict = *verdict;
        return outcome;
    }
    auto written = request.writer ? request.writer(request.document, request.target)
                                  : core::document::save_document_atomically(request.document, request.target);
    if (!written) {
        outcome.result = std::unexpected(std::move(written.error()));
        return outcome;
    }
    outcome.identity = core::atomic_write::file_identity_or_absent(request.target);
    outcome.result = SaveSuccess{.path = request.target, .stamp = written->modification_date};
    return outcome;
}

SaveOutcome save_panic_outcome(const SaveRequest& request) {
    return SaveOutcome{
        .path = request.target,
        .result = std::expected<SaveSuccess, core::error::CoreError>(std::unexpect,
            core::error::CoreError{core::error::Interrupted{"panique pendant l'enregistrement"}}),
        .disk_verdict = DiskVerdict::Written};
}

void save_job_thread_entry(
    const SaveRequest& request,
    std::uint8_t language,
    SaveFollowUp follow_up,
    const core::support::Sender<SaveOutcome>& sender,
    const JobRepaintHandle& repaint) {
    i18n::set_thread_language(static_cast<i18n::UiLanguage>(language));
    SaveOutcome outcome;
    try {
        outcome = save_job_work(request);
    } catch (...) {
        outcome = save_panic_outcome(request);
    }
    outcome.follow_up = follow_up;
    sender.send(std::move(outcome));
    request_repaint_from_job(repaint);
}

SaveJob spawn_save_job(
    const core::document::OpenDocument& document,
    fs::path target,
    bool copy,
    SaveFollowUp follow_up,
    const JobRepaintHandle& repaint,
    SaveWriter writer,
    FileIdentity identity) {
    auto [sender, receiver] = core::support::channel<SaveOutcome>();
    SaveRequest request{
        .document = core::document::document_save_request(document),
        .target = target,
        .identity = identity,
        .writer = std::move(writer)};
    const auto language = static_cast<std::uint8_t>(i18n::thread_language());
    auto body = [request = std::move(request), language, follow_up, sender = std::move(sender), repaint] {
        save_job_thread_entry(request, language, follow_up, sender, repaint);
    };
    return SaveJob{
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .slot = std::nullopt,
        .copy = copy,
        .target = std::move(target),
        .thread = spawn_job_thread("enregistrement", std::move(body)),
    };
}

bool save_job_replied(SaveJob& job) {
    if (!job.slot) {
        if (auto outcome = job.reply.try_recv()) {
            job.slot = std::move(*outcome);
        } else if (job.reply.is_closed()) {
            // A job that ended without its outcome failed: the tab must not
            // wait for it for ever, nor count the document as saved.
            job.slot = SaveOutcome{
                .path = job.target,
                .result = std::expected<SaveSuccess, core::error::CoreError>(std::unexpect,
                    core::error::CoreError{core::error::Interrupted{"enregistrement interrompu"}})};
        }
    }
    return job.slot.has_value();
}

} // namespace quorvane::app::jobs
