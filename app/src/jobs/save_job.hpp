// The job "enregistrement": writes a tab's document to a file on its own
// thread (over the document's own file, or a copy under another name) and
// posts one outcome. Before writing over a file it compares the file with
// the identity the tab remembers of it, and answers that the file changed
// or is gone instead of writing when they no longer agree. The tab keeps the
// job; a received outcome may wait in the job's slot until the document is
// free to take the new path.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/atomic_write/file_identity.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/document/save.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvane::app::jobs {

struct SaveSuccess {
    std::filesystem::path path{};
    std::optional<core::error::PdfDateTime> stamp{};
    // A ready-made text for the success toast, when the save has one.
    std::optional<std::string> toast_text{};
};

// What to run after a successful save.
enum class SaveFollowUp : std::uint8_t { None, Quit };

// What the check of the target before writing found.
enum class DiskVerdict : std::uint8_t {
    ChangedOnDisk = 0, // somebody changed the file: nothing written
    GoneFromDisk = 1,  // the file was removed from a folder that still exists: nothing written
    Written = 2,       // the write was tried (it may have failed)
};

// The bytes a save writes; the engine's own builder outside tests.
using SaveWriter = std::function<std::expected<core::image_edit::purge::DocumentSaveSummary, core::error::CoreError>(
    const core::image_edit::purge::DocumentSaveRequest&, const std::filesystem::path&)>;

// The job's input, owned by the job.
struct SaveRequest {
    core::image_edit::purge::DocumentSaveRequest document{};
    std::filesystem::path target{};
    // What the tab remembers of the target; absent: no check.
    core::atomic_write::FileIdentity identity{};
    SaveWriter writer{};
};

struct SaveOutcome {
    std::filesystem::path path{};
    // The target as read right after a successful write; absent otherwise.
    core::atomic_write::FileIdentity identity{};
    // None when the disk check stopped the job and nothing was written.
    std::optional<std::expected<SaveSuccess, core::error::CoreError>> result{};
    DiskVerdict disk_verdict = DiskVerdict::Written;
    SaveFollowUp follow_up = SaveFollowUp::None;

    [[nodiscard]] bool succeeded() const { return result && result->has_value(); }
};

struct SaveJob {
    core::support::Receiver<SaveOutcome> reply;
    std::chrono::steady_clock::time_point started{};
    // The outcome received and not applied yet.
    std::optional<SaveOutcome> slot{};
    // A copy under another name; else the document's own file.
    bool copy = false;
    std::filesystem::path target{};
    JobThread thread{};
};

// The verdict of the disk check for writing to `target` with `identity`
// remembered; none when the job may write.
[[nodiscard]] std::optional<DiskVerdict> disk_check(
    const std::filesystem::path& target, const core::atomic_write::FileIdentity& identity);

// The disk check, then the write; the target's new identity is read after a
// successful write.
[[nodiscard]] SaveOutcome save_job_work(const SaveRequest& request);

// The outcome that stands for a work that ended in an internal fault.
[[nodiscard]] SaveOutcome save_panic_outcome(const SaveRequest& request);

// The body of the job's thread: the owner's interface language, the work
// under a fault guard, the outcome sent, a repaint asked for.
void save_job_thread_entry(
    const SaveRequest& request,
    std::uint8_t language,
    SaveFollowUp follow_up,
    const core::support::Sender<SaveOutcome>& sender,
    const JobRepaintHandle& repaint);

// Starts writing `document` to `target`. The request is taken here, on the
// thread that holds the document; the writing runs on the job's thread.
// `identity` is what the tab remembers of the target (absent: no check).
SaveJob spawn_save_job(
    const core::document::OpenDocument& document,
    std::filesystem::path target,
    bool copy,
    SaveFollowUp follow_up,
    const JobRepaintHandle& repaint,
    SaveWriter writer = {},
    core::atomic_write::FileIdentity identity = {});

// The job's reply is there or has been received into its slot; a job whose
// channel closed without a reply counts as failed.
[[nodiscard]] bool save_job_replied(SaveJob& job);

} // namespace quorvane::app::jobs
