#include "app/src/jobs/scan_check_job.hpp"

#include "app/src/i18n/translate.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/text/scanned_page.hpp"

#include <algorithm>
#include <optional>

namespace quorvane::app::jobs {

namespace {

// Appends `page` when it is a scan; false on an engine error.
bool examine(const core::document::OpenDocument& document, std::uint64_t page, ScannedPages& found) {
    auto scanned = core::text::page_looks_scanned(document, page);
    if (!scanned) {
        return false;
    }
    if (*scanned) {
        found.push_back(page);
    }
    return true;
}

} // namespace

ScannedPages find_scanned_pages(const std::shared_ptr<core::document::OpenDocument>& document) {
    if (!document) {
        return {};
    }
    const std::uint64_t limit = std::min(core::engine::document_page_count(*document), scan_check_page_limit);
    ScannedPages found;
    std::uint64_t next = 0;
    if (core::text::scan_check_may_stop_early(*document)) {
        for (; next < std::min<std::uint64_t>(limit, 3); ++next) {
            if (!examine(*document, next, found)) {
                return {};
            }
        }
        if (found.empty()) {
            return {};
        }
    }
    for (; next < limit; ++next) {
        if (!examine(*document, next, found)) {
            return {};
        }
    }
    return found;
}

void post_scan_check_result(
    const core::support::Sender<ScannedPages>& channel, const JobRepaintHandle& repaint, ScannedPages pages) {
    (void)channel.send(std::move(pages));
    request_repaint_from_job(repaint);
}

ScanCheckJob spawn_scan_check_thread(
    std::shared_ptr<core::document::OpenDocument> document,
    std::uint8_t language,
    const JobRepaintHandle& repaint,
    const ThreadStarter& starter) {
    auto [sender, receiver] = core::support::channel<ScannedPages>();
    ScanCheckJob job{.receiver = std::move(receiver), .started = std::chrono::steady_clock::now()};
    // The work waits in a slot shared with the thread: whoever takes it out
    // runs it, so that a refused thread drops it unrun.
    auto slot = std::make_shared<std::optional<std::shared_ptr<core::document::OpenDocument>>>(std::move(document));
    auto body = [slot, language, sender, repaint, stop = job.stop]() {
        i18n::set_thread_language(static_cast<i18n::UiLanguage>(language));
        auto work = std::exchange(*slot, std::nullopt);
        ScannedPages pages;
        try {
            pages = find_scanned_pages(work.value_or(nullptr));
        } catch (...) {
            // A fault of the work posts nothing.
            return;
        }
        // The document is let go before the answer, so that a change
        // waiting for it finds it free once the answer is in.
        work.reset();
        post_scan_check_result(sender, repaint, std::move(pages));
        stop->store(true);
    };
    auto fault = [slot, sender, repaint, stop = job.stop]() {
        slot->reset();
        post_scan_check_result(sender, repaint, {});
        stop->store(true);
    };
    job.thread = spawn_job_thread_or_fault("scan-check", std::move(body), std::move(fault), starter);
    return job;
}

} // namespace quorvane::app::jobs
