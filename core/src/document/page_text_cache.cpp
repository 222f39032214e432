#include "core/src/document/page_text_cache.hpp"

#include <random>
#include <utility>

namespace quorvane::core::document {

std::size_t SeededKeyHash::operator()(std::uint64_t key) const noexcept {
    // splitmix64 finaliser over the seeded key.
    std::uint64_t z = key + seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::size_t>(z ^ (z >> 31));
}

std::uint64_t new_hash_seed() {
    std::random_device source;
    return (static_cast<std::uint64_t>(source()) << 32) ^ source();
}

namespace {

PageTextCacheState new_state() {
    PageTextCacheState state;
    state.records = decltype(state.records)(0, SeededKeyHash{new_hash_seed()});
    return state;
}

} // namespace

PageTextCache::PageTextCache()
    : state(new_state()) {}

void clear_arc_cache_and_bump_generation(PageTextCache& cache) {
    cache.generation.fetch_add(1, std::memory_order_acq_rel);
    auto state = cache.state.lock();
    state->records.clear();
    state->insertion_order.clear();
    state->bytes_used = 0;
}

} // namespace quorvane::core::document
