// The data a tab derives from the pages of its document (page text with its
// character boxes, links, objects, and the outcome of copying an image),
// loaded on demand by one worker thread per tab and kept within a byte
// budget, least recently used out first. Everything the store holds belongs
// to one generation of the document: a change moves the store to the next
// generation and results computed for an older one are dropped on both
// sides of the shared lock.
#pragma once

#include "app/src/jobs/background_document.hpp"
#include "app/src/jobs/repaint.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/text/page_links.hpp"
#include "core/src/text/page_objects.hpp"
#include "core/src/text/page_text.hpp"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::page_data {

enum class PageDataKind : std::uint8_t { Text = 0, Links = 1, Objects = 2, ImageCopy = 3 };

// The tab's open document, shared for reading with the workers.
using DocumentHandle = jobs::DocumentHandle;

// A page's text, or none when it could not be read (the failed marker).
using TextEntry = std::optional<core::text::PageText>;

// Identifies the image of an ImageCopy request as its PageObjectInfo does.
struct ImageCopyPayload {
    bool present = false;
    std::array<std::uint64_t, 3> words{};
};

struct PageDataRequest {
    ImageCopyPayload payload{};
    DocumentHandle document{};
    std::uint64_t generation = 0;
    std::uint64_t key = 0; // page index, or the image's first identification word
    PageDataKind kind = PageDataKind::Text;
};

struct PageDataResult {
    using Content = std::variant<
        TextEntry,                                  // Text
        std::vector<core::text::PageLink>,          // Links (empty when unreadable)
        std::vector<core::text::PageObjectInfo>,    // Objects (empty when unreadable)
        bool>;                                      // ImageCopy: copied
    Content content{};
    std::uint64_t generation = 0;
    std::uint64_t key = 0;
    [[nodiscard]] PageDataKind kind() const { return static_cast<PageDataKind>(content.index()); }
};

// What the store and its thread share, guarded by `mutex`.
struct PageDataQueue {
    std::deque<PageDataRequest> queue{};
    std::vector<PageDataResult> results{};
    std::uint64_t generation = 0; // of the last request queued
    bool busy = false;            // a request is being worked on, lock released
    bool stop = false;
};

struct PageDataShared {
    jobs::JobRepaintHandle repaint{};
    std::mutex mutex{};
    PageDataQueue state{};
    std::condition_variable work_available{};
    std::condition_variable progress{};
};

// Owns the thread: dropping it stops the thread and waits for it to leave
// (after the request it may be working on).
struct PageDataWorker {
    std::shared_ptr<PageDataShared> shared{};
    std::jthread thread{};
    PageDataWorker() = default;
    PageDataWorker(const PageDataWorker&) = delete;
    PageDataWorker& operator=(const PageDataWorker&) = delete;
    ~PageDataWorker();
};

using DataKey = std::pair<std::uint8_t, std::uint64_t>; // (kind, key)

struct UsageEntry {
    std::uint64_t cost = 0;
    std::uint64_t last_used = 0;
};

inline constexpr std::uint64_t page_data_budget = 33'554'432;
inline constexpr std::uint64_t failed_text_cost = 88;

// One per tab, used on the interface thread only.
struct PageDataStore {
    std::map<std::uint64_t, TextEntry> text{};
    std::map<std::uint64_t, std::vector<core::text::PageLink>> links{};
    std::map<std::uint64_t, std::vector<core::text::PageObjectInfo>> objects{};
    std::set<DataKey> requested{};
    std::map<DataKey, UsageEntry> usage{};
    std::uint64_t generation = 0;
    std::unique_ptr<PageDataWorker> worker{};
    std::uint64_t total_cost = 0;
    std::uint64_t budget = page_data_budget;
    std::uint64_t stamp = 0; // frame counter, raised by the document area
    std::optional<bool> image_copy_outcome{};
};

// Costs of what the store keeps, from the capacities of the lists.
[[nodiscard]] std::uint64_t text_entry_cost(const TextEntry& entry);
[[nodiscard]] std::uint64_t links_cost(const std::vector<core::text::PageLink>& links);
[[nodiscard]] std::uint64_t objects_cost(const std::vector<core::text::PageObjectInfo>& objects);

// Sends one item to the thread (started on the first request) unless the
// same item is already pending.
void request_page_data(
    PageDataStore& store,
    const jobs::JobRepaintHandle& repaint,
    const DocumentHandle& document,
    PageDataKind kind,
    std::uint64_t key,
    ImageCopyPayload payload = {});

// Takes every finished result and keeps those of the current generation.
void apply_page_data_results(PageDataStore& store);

// Accounts an item just stored and evicts the least recently used items of
// earlier frames while the total is over the budget.
void record_page_data_use(PageDataStore& store, PageDataKind kind, std::uint64_t key, std::uint64_t cost);

// Puts a text entry in, giving back the one it replaces.
TextEntry insert_page_text(PageDataStore& store, std::uint64_t page, TextEntry entry);

// Marks an item as used in this frame; never evicts.
void touch_page_data(PageDataStore& store, PageDataKind kind, std::uint64_t key);

// The page's text read on the calling thread through the document's page-text
// cache, or the failed marker (with a warning) when it cannot be read.
[[nodiscard]] TextEntry load_text_entry(const core::document::OpenDocument& document, std::uint64_t page);

// The page's text, read on the calling thread when it is missing or failed;
// none when reading fails.
const core::text::PageText*
page_data_lookup(PageDataStore& store, const core::document::OpenDocument& document, std::uint64_t page);

// The page's object list (empty while it is missing; then requested).
const std::vector<core::text::PageObjectInfo>& page_objects_or_request(
    PageDataStore& store,
    const jobs::JobRepaintHandle* repaint,
    const DocumentHandle* document,
    std::uint64_t page);

// The page's links (empty while they are missing; then requested).
const std::vector<core::text::PageLink>& page_links_or_request(
    PageDataStore& store,
    const jobs::JobRepaintHandle* repaint,
    const DocumentHandle* document,
    std::uint64_t page);

// Brings the thread to rest before the document changes: nothing requested,
// nothing queued, the thread not busy. Results already produced stay and are
// sorted out by their generation.
void cancel_page_data_requests_and_wait(PageDataStore& store);

// Empties the store for a changed document and moves it to the next
// generation; the thread keeps running.
void reset_page_data(PageDataStore& store);

// The body of the thread "texte et liens des pages".
void page_data_worker_loop(const std::shared_ptr<PageDataShared>& shared);

// Produces the result of one request on the calling thread (the thread's
// work between taking a request and posting its result).
[[nodiscard]] PageDataResult execute_page_data_request(const PageDataRequest& request);

} // namespace quorvane::app::page_data
