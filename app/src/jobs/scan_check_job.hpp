// The job "scan-check": finds the pages of a document that are scans
// without searchable text, on its own thread over a shared handle of the
// document, and answers once with their indices. An empty answer means that
// no scanned page was found, and stands for every failure too.
#pragma once

#include "app/src/jobs/job_thread.hpp"
#include "app/src/jobs/repaint.hpp"
#include "app/src/jobs/tab_job_handle.hpp"
#include "core/src/support/channel.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::jobs {

// Page indices, 0-based and ascending.
using ScannedPages = std::vector<std::uint64_t>;

// Only the first pages are examined.
inline constexpr std::uint64_t scan_check_page_limit = 500;

// The check's handle: its channel end, start instant, stop flag (raised
// once the answer has been posted, never by a fault of the work) and thread.
using ScanCheckJob = TabJobHandle<ScannedPages>;

// The work: the scanned pages among the first 500. When the document has
// not changed since it was taken as it came, pages 0 to 2 are looked at
// first and, if none of them is a scan, the rest is not. Any engine error
// gives the empty list.
[[nodiscard]] ScannedPages find_scanned_pages(const std::shared_ptr<core::document::OpenDocument>& document);

// Sends the answer (dropped when nobody receives it any more) and asks the
// window for a repaint.
void post_scan_check_result(
    const core::support::Sender<ScannedPages>& channel, const JobRepaintHandle& repaint, ScannedPages pages);

// Starts the check on the thread "scan-check" in the interface language
// `language` (a byte of i18n::UiLanguage). When the thread cannot be made,
// the empty list is posted at once and no page is examined.
[[nodiscard]] ScanCheckJob spawn_scan_check_thread(
    std::shared_ptr<core::document::OpenDocument> document,
    std::uint8_t language,
    const JobRepaintHandle& repaint,
    const ThreadStarter& starter = {});

} // namespace quorvane::app::jobs
