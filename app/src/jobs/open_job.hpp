// The job "ouverture": reads a file and opens it through the engine on its
// own thread, then posts the opened document or the error and wakes the
// window. The tab that asked keeps the job record; dropping the record's
// reply channel abandons the result.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <expected>
#include <optional>
#include <string>

namespace quorvane::app::jobs {

using OpenResult = std::expected<core::document::OpenDocument, core::error::CoreError>;

enum class OpenMode : std::uint8_t {
    Normal,
    SalvagedCopy, // a recovery copy: the tab does not take the copy's path as its own
};

struct OpenJob {
    core::support::Receiver<OpenResult> reply;
    std::chrono::steady_clock::time_point started{};
    StopFlag stop{};
    OpenMode mode = OpenMode::Normal;
    JobThread thread{};
    // The request carried a password (a refusal then means a wrong one).
    bool password_given = false;
};

// Starts the open of `path`. A stop requested before the read or before the
// engine open ends the job with Cancelled; an internal fault becomes
// Interrupted "panique pendant l'ouverture".
OpenJob spawn_open_document_job(
    const core::engine::PdfEngine& engine,
    std::string path,
    std::optional<std::string> password,
    OpenMode mode,
    const JobRepaintHandle& repaint);

} // namespace quorvane::app::jobs
