// The page-text cache of an open document: the text records of pages read
// so far, shared by the document's handle and the handles its workers take,
// emptied whenever the document changes, and kept within a byte budget.
#pragma once

#include "core/src/support/guarded.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

namespace quorvane::core::text {
// A page's text: its characters with their boxes and its text objects. Read
// and defined by the page-text services.
struct PageTextRecord;
} // namespace quorvane::core::text

namespace quorvane::core::document {

// 128 MiB.
inline constexpr std::uint64_t page_text_cache_budget = 134'217'728;

// Hashes page keys with a seed drawn for each map, so that no input can aim
// every key at one bucket.
struct SeededKeyHash {
    std::uint64_t seed = 0;
    std::size_t operator()(std::uint64_t key) const noexcept;
};

// A new seed from the system's random source.
std::uint64_t new_hash_seed();

struct PageTextCacheState {
    std::deque<std::uint64_t> insertion_order{}; // oldest first
    std::unordered_map<std::uint64_t, std::shared_ptr<const text::PageTextRecord>, SeededKeyHash>
        records{};
    // The cache's generation and the engine document's structural_changes
    // under which the records were read.
    std::uint64_t recorded_generation = 0;
    std::uint64_t recorded_structural_changes = 0;
    std::uint64_t bytes_used = 0;
    std::uint64_t budget = page_text_cache_budget;
};

struct PageTextCache {
    PageTextCache();
    PageTextCache(const PageTextCache&) = delete;
    PageTextCache& operator=(const PageTextCache&) = delete;

    support::Guarded<PageTextCacheState> state;
    // Raised before every emptying, so that a reader holding an older value
    // knows its records are stale without taking the mutex.
    std::atomic<std::uint64_t> generation{0};
};

using PageTextCachePtr = std::shared_ptr<PageTextCache>;

// Empties the cache for a changed document: adds 1 to the generation (before
// locking), then drops every record, empties the insertion order and sets the
// bytes used to 0. Records that readers still hold stay valid for them.
// Never fails.
void clear_arc_cache_and_bump_generation(PageTextCache& cache);

} // namespace quorvane::core::document
