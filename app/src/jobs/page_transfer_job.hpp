// The job "transfert-de-pages": copies pages dragged out of one tab into a
// standalone document on its own thread, for the tab that receives them. The
// receiving tab keeps the job in its page-insertion slot together with where
// the pages go and the undo label; dropping the record abandons the result.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/document/permissions.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/merge/page_copies.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::app::jobs {

using PageCopies = std::expected<core::merge::ExtractedPages, core::error::CoreError>;

struct PageInsertionJob {
    core::support::Receiver<PageCopies> reply;
    std::chrono::steady_clock::time_point started{};
    StopFlag stop{};
    std::string label{}; // the history label of the insertion
    std::uint64_t index = 0; // where the pages go in the receiving document
    JobThread thread{};
};

// Pages may leave a document only when it grants printing (both kinds),
// copying, changing and annotating: anything less is the owner's to lift.
[[nodiscard]] bool grants_page_copies(const core::document::DocumentPermissions& permissions);

// The copies of the listed pages of `source` in a document of their own:
// PageOutOfRange for a page at or past the count, OwnerPasswordRequired
// when the source does not let its pages be copied.
[[nodiscard]] PageCopies
transfer_pages_body(const core::document::OpenDocument& source, const std::vector<std::uint64_t>& pages);

// What a fault inside the transfer becomes: Interrupted "panique pendant le
// transfert".
[[nodiscard]] core::error::CoreError transfer_panic_error();

// The job's work on the calling thread: OwnerPasswordRequired for a
// restricted source, Cancelled when stopped before it started, else the
// copies of `pages`; an internal fault becomes Interrupted "panique pendant
// le transfert".
[[nodiscard]] PageCopies copy_pages_for_transfer(
    const core::document::OpenDocument& source, const std::vector<std::uint64_t>& pages, const std::atomic<bool>& stop);

// Starts copying `pages` of `source` (a shared reference of the source tab's
// document) for insertion at `index` under the history label `label`.
PageInsertionJob spawn_page_transfer_job(
    std::shared_ptr<core::document::OpenDocument> source,
    std::vector<std::uint64_t> pages,
    std::string label,
    std::uint64_t index,
    const JobRepaintHandle& repaint);

} // namespace quorvane::app::jobs
