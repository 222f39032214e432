#include "app/src/jobs/page_transfer_job.hpp"

namespace quorvane::app::jobs {

bool grants_page_copies(const core::document::DocumentPermissions& permissions) {
    return permissions.print && permissions.print_high_quality && permissions.copy && permissions.modify &&
           permissions.annotate;
}

PageCopies copy_pages_for_transfer(
    const core::document::OpenDocument& source, const std::vector<std::uint64_t>& pages, const std::atomic<bool>& stop) {
    if (stop.load()) {
        return std::unexpected(core::error::CoreError{core::error::Cancelled{}});
    }
    if (!grants_page_copies(source.permissions)) {
        return std::unexpected(core::error::CoreError{core::error::OwnerPasswordRequired{}});
    }
    try {
        return core::merge::extract_pages_document(source, pages);
    } catch (...) {
        return std::unexpected(core::error::CoreError{core::error::Interrupted{"panique pendant le transfert"}});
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
