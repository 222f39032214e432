// Object identifiers: (object number, generation), compared as a pair.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

namespace quorvane::core::pdf {

struct ObjectId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    friend constexpr auto operator<=>(ObjectId, ObjectId) = default;
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

// Hash for unordered containers keyed by ObjectId. Seeded once per process
// from a random source, so crafted files cannot aim at one hash bucket.
struct ObjectIdHash {
    std::size_t operator()(ObjectId id) const noexcept;
};

} // namespace quorvane::core::pdf
