#include "app/src/jobs/file_read_job.hpp"

#include "app/src/i18n/translate.hpp"
#include "core/src/document/open_document.hpp"

namespace quorvane::app::jobs {

DocumentQueryJob spawn_document_query_job(
    file_tools::DocumentCommand command,
    std::shared_ptr<core::document::OpenDocument> document,
    std::uint8_t language,
    const JobRepaintHandle& repaint) {
    auto [sender, receiver] = core::support::channel<file_tools::DocumentQueryReply>();
    auto body = [command, document = std::move(document), language, sender = std::move(sender), repaint]() mutable {
        i18n::set_thread_language(static_cast<i18n::UiLanguage>(language));
        file_tools::DocumentQueryReply reply;
        try {
            reply = file_tools::execute_document_query_command(command, *document);
        } catch (...) {
            reply = file_tools::DocumentQueryReply{.kind = file_tools::QueryReplyKind::Failed};
        }
        // The document is let go before the reply, so that a change waiting
        // for it finds it free once the reply is in.
        document.reset();
        sender.send(std::move(reply));
        request_repaint_from_job(repaint);
    };
    return DocumentQueryJob{
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .thread = spawn_job_thread("file-read", std::move(body)),
    };
}

} // namespace quorvane::app::jobs
