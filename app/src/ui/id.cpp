#include "app/src/ui/id.hpp"

namespace quorvane::app::ui {

namespace {

// splitmix64's finaliser: spreads every input bit over the whole word, so
// ids of neighbouring keys (page 3, page 4) do not collide in hash tables.
constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

constexpr std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

Id non_null(std::uint64_t v) {
    return Id::from_value(v == 0 ? 1 : v);
}

} // namespace

Id Id::of(std::string_view key) {
    return non_null(mix(fnv1a(key)));
}

Id Id::of(std::uint64_t key) {
    return non_null(mix(key ^ 0x9e3779b97f4a7c15ULL));
}

Id Id::with(std::string_view salt) const {
    return non_null(mix(value_ * 0x9e3779b97f4a7c15ULL + fnv1a(salt)));
}

Id Id::with(std::uint64_t salt) const {
    return non_null(mix(value_ * 0x9e3779b97f4a7c15ULL + mix(salt + 0x632be59bd9b4e019ULL)));
}

} // namespace quorvane::app::ui
