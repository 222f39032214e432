#include "core/src/text/cached_page_text.hpp"

#include "core/src/text/load_page_text.hpp"

namespace quorvane::core::text {

namespace {

std::uint64_t cache_structural_changes(const document::OpenDocument& document) {
    return document.engine_document->structural_changes.load(std::memory_order_acquire);
}

// Drops what an earlier document state left, under the lock.
void forget_stale_records(document::PageTextCacheState& state, std::uint64_t generation, std::uint64_t structure) {
    if (state.recorded_generation == generation && state.recorded_structural_changes == structure) {
        return;
    }
    state.records.clear();
    state.insertion_order.clear();
    state.bytes_used = 0;
    state.recorded_generation = generation;
    state.recorded_structural_changes = structure;
}

void store_record(
    document::PageTextCacheState& state,
    std::uint64_t page_index,
    const std::shared_ptr<const PageTextRecord>& record) {
    const std::uint64_t cost = page_text_cost(record->text);
    if (cost > state.budget || !state.records.emplace(page_index, record).second) {
        return;
    }
    state.insertion_order.push_back(page_index);
    state.bytes_used += cost;
    while (state.bytes_used > state.budget && !state.insertion_order.empty()) {
        const std::uint64_t oldest = state.insertion_order.front();
        state.insertion_order.pop_front();
        const auto it = state.records.find(oldest);
        if (it != state.records.end()) {
            state.bytes_used -= std::min(state.bytes_used, page_text_cost(it->second->text));
            state.records.erase(it);
        }
    }
}

std::shared_ptr<const PageTextRecord> find_record(const document::PageTextCacheState& state, std::uint64_t page_index) {
    const auto it = state.records.find(page_index);
    return it != state.records.end() ? it->second : nullptr;
}

std::expected<std::shared_ptr<const PageTextRecord>, error::CoreError>
read_record(const document::OpenDocument& document, std::uint64_t page_index) {
    auto text = load_page_text(document, page_index);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    return std::make_shared<const PageTextRecord>(PageTextRecord{std::move(*text)});
}

} // namespace

std::uint64_t page_text_cost(const PageText& text) noexcept {
    return 32 * text.chars.capacity() + 40 * text.lines.capacity() + 176;
}

std::expected<std::shared_ptr<const PageTextRecord>, error::CoreError>
cached_page_text(const document::OpenDocument& document, std::uint64_t page_index) {
    document::PageTextCache* cache = document.page_text_cache.get();
    std::uint64_t generation = 0;
    std::uint64_t structure = 0;
    if (cache != nullptr) {
        generation = cache->generation.load(std::memory_order_acquire);
        structure = cache_structural_changes(document);
        auto state = cache->state.lock();
        forget_stale_records(*state, generation, structure);
        if (auto record = find_record(*state, page_index)) {
            return record;
        }
    }
    auto record = read_record(document, page_index);
    if (!record) {
        return record;
    }
    if (cache != nullptr && cache->generation.load(std::memory_order_acquire) == generation &&
        cache_structural_changes(document) == structure) {
        auto state = cache->state.lock();
        if (state->recorded_generation == generation && state->recorded_structural_changes == structure) {
            store_record(*state, page_index, *record);
        }
    }
    return record;
}

std::expected<std::shared_ptr<const PageTextRecord>, error::CoreError>
page_text_passing_through(const document::OpenDocument& document, std::uint64_t page_index) {
    if (document::PageTextCache* cache = document.page_text_cache.get()) {
        const std::uint64_t generation = cache->generation.load(std::memory_order_acquire);
        const std::uint64_t structure = cache_structural_changes(document);
        auto state = cache->state.lock();
        if (state->recorded_generation == generation && state->recorded_structural_changes == structure) {
            if (auto record = find_record(*state, page_index)) {
                return record;
            }
        }
    }
    return read_record(document, page_index);
}

} // namespace quorvane::core::text
