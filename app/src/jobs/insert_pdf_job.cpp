#include "app/src/jobs/insert_pdf_job.hpp"

#include "app/src/viewer/document_file_operations.hpp"
#include "core/src/merge/merge.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_tree.hpp"

#include <algorithm>

#include <memory>

namespace quorvane::app::jobs {

namespace {

namespace fs = std::filesystem;
using core::error::CoreError;

std::uint64_t page_count_of(const core::pdf::Document& document) {
    return core::object_io::page_tree_page_ids(document).pages.size();
}

// One file merged into `target` at `position`; its page count on success.
// A merge that fails half-way leaves `target` as it was.
std::expected<std::uint64_t, CoreError> merge_one_file(
    core::pdf::Document& target,
    std::uint64_t target_pages,
    const fs::path& path,
    std::uint64_t position,
    std::vector<std::string>& scripts_unfollowed) {
    auto bytes = viewer::read_document_file(path);
    if (!bytes) {
        return std::unexpected(viewer::file_access_error(path.string(), bytes.error()));
    }
    auto appended = core::object_io::load_object_document(*bytes, std::nullopt);
    if (!appended) {
        return std::unexpected(appended.error());
    }
    const std::uint64_t appended_pages = page_count_of(appended->document);
    core::pdf::Document backup = target;
    auto merged = core::merge::merge_documents_at_object_level(
        target, target_pages, std::move(appended->document), appended_pages, position);
    if (!merged) {
        target = std::move(backup);
        return std::unexpected(merged.error());
    }
    scripts_unfollowed.insert(scripts_unfollowed.end(), merged->begin(), merged->end());
    return appended_pages;
}

} // namespace

InsertPdfReply insert_pdfs_into_copy(
    const core::document::EditSnapshot& document,
    const std::optional<std::string>& password,
    const std::vector<fs::path>& paths,
    std::uint64_t position,
    const std::atomic<bool>& stop) {
    PdfsInserted inserted;
    auto target = core::object_io::load_object_document(
        *document.bytes, password ? std::optional<std::string_view>(*password) : std::nullopt);
    if (!target) {
        PdfsNotInserted none;
        for (const fs::path& path : paths) {
            none.failed.push_back({path, target.error()});
        }
        return none;
    }
    std::uint64_t pages = page_count_of(target->document);
    std::uint64_t at = std::min(position, pages);
    std::size_t inserted_files = 0;
    for (const fs::path& path : paths) {
        if (stop.load()) {
            inserted.failed.push_back({path, CoreError{core::error::Cancelled{}}});
            continue;
        }
        auto added = merge_one_file(target->document, pages, path, at, inserted.scripts_unfollowed);
        if (!added) {
            inserted.failed.push_back({path, added.error()});
            continue;
        }
        pages += *added;
        at += *added;
        ++inserted_files;
    }
    if (inserted_files == 0) {
        return PdfsNotInserted{std::move(inserted.failed)};
    }
    auto written = core::object_io::serialize_object_document(std::move(*target));
    if (!written) {
        PdfsNotInserted none;
        for (const fs::path& path : paths) {
            none.failed.push_back({path, written.error()});
        }
        return none;
    }
    inserted.merged = core::document::EditSnapshot{
        .bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*written)),
        .page_count = pages,
        .edit_counter = document.edit_counter};
    return inserted;
}

InsertPdfJob spawn_insert_pdf_job(
    core::document::EditSnapshot document,
    std::optional<std::string> password,
    std::vector<fs::path> paths,
    std::uint64_t position,
    std::uint64_t tab_id,
    const JobRepaintHandle& repaint) {
    auto [sender, receiver] = core::support::channel<InsertPdfReply>();
    StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t counter = document.edit_counter;
    auto body = [document = std::move(document),
                 password = std::move(password),
                 paths,
                 position,
                 stop,
                 sender = std::move(sender),
                 repaint] {
        InsertPdfReply reply;
        try {
            reply = insert_pdfs_into_copy(document, password, paths, position, *stop);
        } catch (...) {
            PdfsNotInserted none;
            for (const fs::path& path : paths) {
                none.failed.push_back(
                    {path, CoreError{core::error::Interrupted{"panique pendant l'insertion"}}});
            }
            reply = std::move(none);
        }
        sender.send(std::move(reply));
        request_repaint_from_job(repaint);
    };
    return InsertPdfJob{
        .reply = std::move(receiver),
        .started = std::chrono::steady_clock::now(),
        .stop = stop,
        .tab_id = tab_id,
        .gap_index = position,
        .edit_counter = counter,
        .thread = spawn_job_thread("combinaison", std::move(body)),
    };
}

} // namespace quorvane::app::jobs
