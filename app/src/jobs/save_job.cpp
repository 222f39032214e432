#include "app/src/jobs/save_job.hpp"

namespace quorvane::app::jobs {

namespace {

SaveOutcome run_save(
    const core::image_edit::purge::DocumentSaveRequest& request,
    const std::filesystem::path& target,
    SaveFollowUp follow_up,
    const SaveWriter& writer) {
    SaveOutcome outcome{.follow_up = follow_up};
    try {
        auto written = writer ? writer(request, target)
                              : core::document::save_document_atomically(request, target);
        if (!written) {
            outcome.result = std::unexpected(std::move(written.error()));
            return outcome;
        }
        outcome.result = SaveSuccess{.path = target, .stamp = written->modification_date};
    } catch (...) {
        outcome.result = std::unexpected(
            core::error::CoreError{core::error::Interrupted{"panique pendant l'enregistrement"}});
    }
    return outcome;
}

} // namespace

SaveJob spawn_save_job(
    const core::document::OpenDocument& document,
    std::filesystem::path target,
    bool copy,
    SaveFollowUp follow_up,
    const JobRepaintHandle& repaint,
    SaveWriter writer) {
    auto [sender, receiver] = core::support::channel<SaveOutcome>();
    auto body = [request = core::document::document_save_request(document),
                 target,
                 follow_up,
                 writer = std::move(writer),
                 sender = std::move(sender),
                 repaint] {
        sender.send(run_save(request, target, follow_up, writer));
        request_repaint_from_job(repaint);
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
                .result = std::unexpected(
                    core::error::CoreError{core::error::Interrupted{"enregistrement interrompu"}})};
        }
    }
    return job.slot.has_value();
}

} // namespace quorvane::app::jobs
