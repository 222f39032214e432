// Short builders for the object-model values the PDF tests write by hand.
#pragma once

#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::pdf::testing {

inline Object name(std::string_view bytes) {
    return Object{Name{std::string(bytes)}};
}

inline Object reference(std::uint32_t number, std::uint16_t generation = 0) {
    return Object{ObjectId{number, generation}};
}

inline Object array(std::vector<Object> items) {
    return Object{Array{std::move(items)}};
}

inline Dictionary dict(std::vector<std::pair<std::string, Object>> entries) {
    Dictionary d;
    for (auto& [key, value] : entries) {
        d.set(key, std::move(value));
    }
    return d;
}

inline Object literal(std::string bytes) {
    return Object{String{std::move(bytes), StringFormat::Literal}};
}

// The keys of a dictionary in their stored order.
inline std::vector<std::string> keys_of(const Dictionary& d) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : d) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace quorvane::core::pdf::testing
