// The job "file-read": one document query of the file panels run on its own
// thread over a shared handle of the document, answering with one reply.
// The frame reads the reply only once the job's done flag is set, so it
// never waits for the job.
#pragma once

#include "app/src/file_tools/document_command.hpp"
#include "app/src/file_tools/document_query.hpp"
#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <memory>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::jobs {

struct DocumentQueryJob {
    core::support::Receiver<file_tools::DocumentQueryReply> reply;
    std::chrono::steady_clock::time_point started{};
    JobThread thread{};
};

// Starts the query on the thread "file-read" in the interface language
// `language` (a byte of i18n::UiLanguage); an internal fault answers
// Failed.
DocumentQueryJob spawn_document_query_job(
    file_tools::DocumentCommand command,
    std::shared_ptr<core::document::OpenDocument> document,
    std::uint8_t language,
    const JobRepaintHandle& repaint);

} // namespace quorvane::app::jobs
