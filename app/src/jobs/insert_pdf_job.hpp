// The job "combinaison": PDF files inserted into a working copy of a
// document at a page position, file after file, on a thread of its own. The
// working copy starts from the document's bytes as they were when the job
// started; the reply carries the merged document's bytes for the interface
// thread to install as one undoable change.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/document/edit_snapshot.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::app::jobs {

struct InsertFileFailure {
    std::filesystem::path path{};
    core::error::CoreError error{};
};

// At least one file went in: the merged document, the files that did not,
// and the form fields whose scripts may name a field renamed by the merge.
struct PdfsInserted {
    core::document::EditSnapshot merged{};
    std::vector<InsertFileFailure> failed{};
    std::vector<std::string> scripts_unfollowed{};
};
// Nothing went in; the first failure is the cause.
struct PdfsNotInserted {
    std::vector<InsertFileFailure> failed{};
};
using InsertPdfReply = std::variant<PdfsInserted, PdfsNotInserted>;

struct InsertPdfJob {
    core::support::Receiver<InsertPdfReply> reply;
    std::chrono::steady_clock::time_point started{};
    StopFlag stop{};
    std::uint64_t tab_id = 0;
    std::uint64_t gap_index = 0;      // the insertion target the undo step receives
    std::uint64_t edit_counter = 0;   // the document's counter the copy was taken at
    JobThread thread{};
};

// The work of the job, on the calling thread: `document` (the bytes and
// page count of the target, opened with `password`) receives each file of
// `paths` in order at `position`, each file after the pages of the one
// before. A file that cannot be read, opened or merged is listed and left
// out; a raised stop flag ends with Cancelled for the files not done yet.
InsertPdfReply insert_pdfs_into_copy(
    const core::document::EditSnapshot& document,
    const std::optional<std::string>& password,
    const std::vector<std::filesystem::path>& paths,
    std::uint64_t position,
    const std::atomic<bool>& stop);

// Starts the job on the thread "combinaison" (on this thread when the system
// refuses one); an internal fault becomes Interrupted for every file.
InsertPdfJob spawn_insert_pdf_job(
    core::document::EditSnapshot document,
    std::optional<std::string> password,
    std::vector<std::filesystem::path> paths,
    std::uint64_t position,
    std::uint64_t tab_id,
    const JobRepaintHandle& repaint);

} // namespace quorvane::app::jobs
