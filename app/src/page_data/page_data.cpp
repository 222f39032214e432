#include "app/src/page_data/page_data.hpp"

#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"
#include "core/src/text/cached_page_text.hpp"

#include <spdlog/spdlog.h>

namespace quorvane::app::page_data {

namespace {

constexpr std::string_view page_data_log_target = "quorvane_app::page_data";

DataKey data_key(PageDataKind kind, std::uint64_t key) {
    return {static_cast<std::uint8_t>(kind), key};
}

void drop_item(PageDataStore& store, const DataKey& key) {
    switch (static_cast<PageDataKind>(key.first)) {
    case PageDataKind::Text: store.text.erase(key.second); break;
    case PageDataKind::Links: store.links.erase(key.second); break;
    case PageDataKind::Objects: store.objects.erase(key.second); break;
    case PageDataKind::ImageCopy: break;
    }
}

void start_worker(PageDataStore& store, const jobs::JobRepaintHandle& repaint) {
    store.worker = std::make_unique<PageDataWorker>();
    store.worker->shared = std::make_shared<PageDataShared>();
    store.worker->shared->repaint = repaint;
    auto thread = core::support::spawn_named(
        "texte et liens des pages", [shared = store.worker->shared] { page_data_worker_loop(shared); });
    if (!thread) {
        core::support::logger(page_data_log_target)->error("thread des pages impossible à créer : {}", thread.error());
        return;
    }
    store.worker->thread = std::move(*thread);
}

void apply_one(PageDataStore& store, PageDataResult result) {
    const std::uint64_t key = result.key;
    switch (result.kind()) {
    case PageDataKind::Text: {
        TextEntry& entry = std::get<TextEntry>(result.content);
        const std::uint64_t cost = text_entry_cost(entry);
        TextEntry replaced = insert_page_text(store, key, std::move(entry));
        record_page_data_use(store, PageDataKind::Text, key, cost);
        break;
    }
    case PageDataKind::Links: {
        auto& list = std::get<std::vector<core::text::PageLink>>(result.content);
        const std::uint64_t cost = links_cost(list);
        store.links[key] = std::move(list);
        record_page_data_use(store, PageDataKind::Links, key, cost);
        break;
    }
    case PageDataKind::Objects: {
        auto& list = std::get<std::vector<core::text::PageObjectInfo>>(result.content);
        const std::uint64_t cost = objects_cost(list);
        store.objects[key] = std::move(list);
        record_page_data_use(store, PageDataKind::Objects, key, cost);
        break;
    }
    case PageDataKind::ImageCopy: store.image_copy_outcome = std::get<bool>(result.content); break;
    }
}

// Readers only touch and request while the frame's handles are present.
template <class Map>
const typename Map::mapped_type& list_or_request(
    PageDataStore& store,
    Map& map,
    PageDataKind kind,
    const jobs::JobRepaintHandle* repaint,
    const DocumentHandle* document,
    std::uint64_t page) {
    static const typename Map::mapped_type empty{};
    const auto it = map.find(page);
    const bool handles = repaint != nullptr && document != nullptr && *document != nullptr;
    if (it != map.end()) {
        if (handles) {
            touch_page_data(store, kind, page);
        }
        return it->second;
    }
    if (handles) {
        request_page_data(store, *repaint, *document, kind, page);
    }
    return empty;
}

} // namespace

PageDataWorker::~PageDataWorker() {
    if (shared) {
        {
            const std::lock_guard lock(shared->mutex);
            shared->state.stop = true;
            shared->state.queue.clear();
        }
        shared->work_available.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

std::uint64_t text_entry_cost(const TextEntry& entry) {
    if (!entry) {
        return failed_text_cost;
    }
    return 32 * entry->chars.capacity() + 40 * entry->lines.capacity() + 176;
}

std::uint64_t links_cost(const std::vector<core::text::PageLink>& links) {
    return 48 * links.capacity() + 24;
}

std::uint64_t objects_cost(const std::vector<core::text::PageObjectInfo>& objects) {
    return 168 * objects.capacity() + 24;
}

void request_page_data(
    PageDataStore& store,
    const jobs::JobRepaintHandle& repaint,
    const DocumentHandle& document,
    PageDataKind kind,
    std::uint64_t key,
    ImageCopyPayload payload) {
    if (!store.requested.insert(data_key(kind, key)).second) {
        return;
    }
    if (!store.worker) {
        start_worker(store, repaint);
    }
    PageDataShared& shared = *store.worker->shared;
    {
        const std::lock_guard lock(shared.mutex);
        shared.state.generation = store.generation;
        shared.state.queue.push_back(PageDataRequest{payload, document, store.generation, key, kind});
    }
    shared.work_available.notify_all();
}

void apply_page_data_results(PageDataStore& store) {
    if (!store.worker) {
        return;
    }
    std::vector<PageDataResult> results;
    {
        const std::lock_guard lock(store.worker->shared->mutex);
        results.swap(store.worker->shared->state.results);
    }
    for (PageDataResult& result : results) {
        if (result.generation != store.generation) {
            continue;
        }
        store.requested.erase(data_key(result.kind(), result.key));
        apply_one(store, std::move(result));
    }
}

void record_page_data_use(PageDataStore& store, PageDataKind kind, std::uint64_t key, std::uint64_t cost) {
    const DataKey id = data_key(kind, key);
    const auto [it, inserted] = store.usage.try_emplace(id, UsageEntry{cost, store.stamp});
    if (!inserted) {
        store.total_cost = store.total_cost - it->second.cost + cost;
        it->second = UsageEntry{cost, store.stamp};
    } else {
        store.total_cost += cost;
    }
    while (store.total_cost > store.budget) {
        auto oldest = store.usage.end();
        for (auto entry = store.usage.begin(); entry != store.usage.end(); ++entry) {
            if (entry->second.last_used < store.stamp &&
                (oldest == store.usage.end() || entry->second.last_used < oldest->second.last_used)) {
                oldest = entry;
            }
        }
        if (oldest == store.usage.end()) {
            break;
        }
        store.total_cost -= oldest->second.cost;
        drop_item(store, oldest->first);
        store.usage.erase(oldest);
    }
}

TextEntry insert_page_text(PageDataStore& store, std::uint64_t page, TextEntry entry) {
    const auto [it, inserted] = store.text.try_emplace(page, std::move(entry));
    if (inserted) {
        return std::nullopt;
    }
    TextEntry replaced = std::move(it->second);
    it->second = std::move(entry);
    return replaced;
}

void touch_page_data(PageDataStore& store, PageDataKind kind, std::uint64_t key) {
    const auto it = store.usage.find(data_key(kind, key));
    if (it != store.usage.end()) {
        it->second.last_used = store.stamp;
    }
}

TextEntry load_text_entry(const core::document::OpenDocument& document, std::uint64_t page) {
    // Through the document's page-text cache: the record is built once per
    // page, and the search and the copy of a selection read the same one.
    auto record = core::text::cached_page_text(document, page);
    if (!record) {
        core::support::logger(page_data_log_target)
            ->warn("texte de la page {} illisible : {}", page + 1, core::error::to_string(record.error()));
        return std::nullopt;
    }
    return (*record)->text;
}

const core::text::PageText*
page_data_lookup(PageDataStore& store, const core::document::OpenDocument& document, std::uint64_t page) {
    const auto it = store.text.find(page);
    if (it == store.text.end() || !it->second) {
        TextEntry entry = load_text_entry(document, page);
        const std::uint64_t cost = text_entry_cost(entry);
        TextEntry replaced = insert_page_text(store, page, std::move(entry));
        record_page_data_use(store, PageDataKind::Text, page, cost);
    }
    touch_page_data(store, PageDataKind::Text, page);
    const auto found = store.text.find(page);
    return found != store.text.end() && found->second ? &*found->second : nullptr;
}

const std::vector<core::text::PageObjectInfo>& page_objects_or_request(
    PageDataStore& store,
    const jobs::JobRepaintHandle* repaint,
    const DocumentHandle* document,
    std::uint64_t page) {
    return list_or_request(store, store.objects, PageDataKind::Objects, repaint, document, page);
}

const std::vector<core::text::PageLink>& page_links_or_request(
    PageDataStore& store,
    const jobs::JobRepaintHandle* repaint,
    const DocumentHandle* document,
    std::uint64_t page) {
    return list_or_request(store, store.links, PageDataKind::Links, repaint, document, page);
}

void cancel_page_data_requests_and_wait(PageDataStore& store) {
    store.requested.clear();
    if (!store.worker) {
        return;
    }
    PageDataShared& shared = *store.worker->shared;
    std::unique_lock lock(shared.mutex);
    shared.state.queue.clear();
    shared.progress.wait(lock, [&] { return !shared.state.busy; });
}

void reset_page_data(PageDataStore& store) {
    store.text.clear();
    store.links.clear();
    store.objects.clear();
    store.usage.clear();
    store.requested.clear();
    store.total_cost = 0;
    store.image_copy_outcome.reset();
    store.generation += 1;
    if (store.worker) {
        PageDataShared& shared = *store.worker->shared;
        const std::lock_guard lock(shared.mutex);
        shared.state.generation = store.generation;
        shared.state.queue.clear();
        shared.state.results.clear();
    }
}

} // namespace quorvane::app::page_data
