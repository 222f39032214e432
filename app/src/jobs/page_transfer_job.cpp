#include "app/src/jobs/page_transfer_job.hpp"

#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::jobs {

bool grants_page_copies(const core::document::DocumentPermissions& permissions) {
    return permissions.print && permissions.print_high_quality && permissions.copy && permissions.modify &&
           permissions.annotate;
}

PageCopies
transfer_pages_body(const core::document::OpenDocument& source, const std::vector<std::uint64_t>& pages) {
    const std::uint64_t count = core::engine::document_page_count(source);
    for (const std::uint64_t page : pages) {
        if (page >= count) {
            return std::unexpected(core::error::CoreError{core::error::PageOutOfRange{page, count}});
        }
    }
    if (!grants_page_copies(source.permissions)) {
        return std::unexpected(core::error::CoreError{core::error::OwnerPasswordRequired{}});
    }
    return core::merge::extract_pages_document(source, pages);
}

core::error::CoreError transfer_panic_error() {
    return core::error::CoreError{core::error::Interrupted{"panique pendant le transfert"}};
}

PageCopies copy_pages_for_transfer(
    const core::document::OpenDocument& source, const std::vector<std::uint64_t>& pages, const std::atomic<bool>& stop) {
    if (stop.load()) {
        return std::unexpected(core::error::CoreError{core::error::Cancelled{}});
    }
    try {
        return transfer_pages_body(source, pages);
    } catch (...) {
        return std::unexpected(transfer_panic_error());
    }
}

PageInsertionJob spawn_page_transfer_job(
    std::shared_ptr<core::document::OpenDocument> source,
    std::vector<std::uint64_t> pages,
    std::string label,
    std::uint64_t index,
    const JobRepaintHandle& repaint) {
    auto [sender, receiver] = core::support::channel<PageCopies>();
    StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    auto body = [source = std::move(source), pages = std::move(pages), stop, sender = std::move(sender), repaint] {
        sender.send(copy_pages_for_transfer(*source, pages, *stop));
        request_repaint_from_job(repaint);
    };
    return PageInsertionJob{
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .stop = stop,
        .label = std::move(label),
        .index = index,
        .thread = spawn_job_thread("transfert-de-pages", std::move(body)),
    };
}

} // namespace quorvane::app::jobs
