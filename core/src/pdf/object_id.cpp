#include "core/src/pdf/object_id.hpp"

#include <random>

namespace quorvane::core::pdf {

namespace {

std::uint64_t process_seed() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

// SplitMix64 finaliser: spreads every input bit over the whole word.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

std::size_t ObjectIdHash::operator()(ObjectId id) const noexcept {
    const std::uint64_t key = (static_cast<std::uint64_t>(id.number) << 16) | id.generation;
    return static_cast<std::size_t>(mix(key ^ process_seed()));
}

} // namespace quorvane::core::pdf
