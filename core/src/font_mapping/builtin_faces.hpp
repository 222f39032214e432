// The 24 faces built into the program (six families in four styles), which
// stand in for fonts that are neither embedded nor installed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane::core::font_mapping {

// Family slots: 0 Liberation Sans, 1 Liberation Serif, 2 Liberation Mono,
// 3 Carlito, 4 Caladea, 5 Noto Sans; any other family reads as 0.
struct BuiltinFace {
    std::string_view file_name{}; // "liberation/LiberationSans-Regular.ttf"
    std::span<const std::uint8_t> bytes{};
};

// Style index: bold + 2 x italic.
[[nodiscard]] BuiltinFace builtin_face(std::uint8_t family, bool bold, bool italic);

} // namespace quorvane::core::font_mapping
