#include "app/src/page_data/image_copy.hpp"
#include "app/src/page_data/page_data.hpp"

#include "core/src/support/logging.hpp"

#include <spdlog/spdlog.h>

namespace quorvane::app::page_data {

namespace {

constexpr std::string_view worker_log_target = "quorvane_app::page_data";

PageDataResult::Content image_copy(const PageDataRequest& request) {
    if (!request.payload.present) {
        return false;
    }
    auto copied = copy_image_object_to_clipboard(*request.document, request.payload.words);
    if (!copied) {
        core::support::logger(worker_log_target)
            ->warn("image de la page {} illisible : {}", request.payload.words[1] + 1,
                   core::error::to_string(copied.error()));
        return false;
    }
    if (!*copied) {
        core::support::logger(worker_log_target)->warn("presse-papiers du système indisponible : image non copiée");
    }
    return *copied;
}

PageDataResult::Content execute_kind(const PageDataRequest& request) {
    const core::document::OpenDocument& document = *request.document;
    const auto warn = [&](std::string_view format, const core::error::CoreError& error) {
        core::support::logger(worker_log_target)
            ->warn(fmt::runtime(format), request.key + 1, core::error::to_string(error));
    };
    switch (request.kind) {
    case PageDataKind::Text: return load_text_entry(document, request.key);
    case PageDataKind::Links: {
        auto links = core::text::read_page_links(document, request.key);
        if (!links) {
            warn("liens de la page {} illisibles : {}", links.error());
            return std::vector<core::text::PageLink>{};
        }
        return std::move(*links);
    }
    case PageDataKind::Objects: {
        auto objects = core::text::page_object_list(document, request.key);
        if (!objects) {
            warn("images de la page {} illisibles : {}", objects.error());
            return std::vector<core::text::PageObjectInfo>{};
        }
        return std::move(*objects);
    }
    case PageDataKind::ImageCopy: return image_copy(request);
    }
    return false;
}

} // namespace

// The answer for a request that could not be worked on: no text, no links,
// no objects, no copy.
static PageDataResult empty_result(const PageDataRequest& request) {
    PageDataResult result;
    result.generation = request.generation;
    result.key = request.key;
    switch (request.kind) {
    case PageDataKind::Text: result.content = TextEntry{}; break;
    case PageDataKind::Links: result.content = std::vector<core::text::PageLink>{}; break;
    case PageDataKind::Objects: result.content = std::vector<core::text::PageObjectInfo>{}; break;
    case PageDataKind::ImageCopy: result.content = false; break;
    }
    return result;
}

PageDataResult execute_page_data_request(const PageDataRequest& request) {
    PageDataResult result = empty_result(request);
    if (request.document != nullptr) {
        result.content = execute_kind(request);
    }
    return result;
}

void page_data_worker_loop(const std::shared_ptr<PageDataShared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->state.stop) {
            return;
        }
        if (shared->state.queue.empty()) {
            shared->progress.notify_all();
            shared->work_available.wait(lock, [&] { return shared->state.stop || !shared->state.queue.empty(); });
            continue;
        }
        PageDataRequest request = std::move(shared->state.queue.front());
        shared->state.queue.pop_front();
        shared->state.busy = true;
        lock.unlock();
        PageDataResult result;
        try {
            result = execute_page_data_request(request);
        } catch (...) {
            // An internal fault costs this one item, not the thread.
            result = empty_result(request);
        }
        request.document.reset();
        lock.lock();
        if (request.generation == shared->state.generation) {
            shared->state.results.push_back(std::move(result));
        }
        shared->state.busy = false;
        lock.unlock();
        shared->progress.notify_all();
        jobs::request_repaint_from_job(shared->repaint);
        lock.lock();
    }
}

} // namespace quorvane::app::page_data
