// The 24 faces built into the program (six families in four styles), which
// stand in for fonts that are neither embedded nor installed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// The name of a built-in face: the PostScript name (ID 6) of the first record
// of its name table that decodes (the walk stops at a platform above 4 or a
// string outside the table's storage), or else its file name without folder
// and ".ttf".
[[nodiscard]] std::string builtin_face_postscript_name(std::uint8_t family, bool bold, bool italic);

// The class of built-in face that stands in for a font of this name and
// these flags: 3 for Calibri/Carlito, 4 for Cambria/Caladea, 2 for fixed
// pitch or a monospace family, 0 for Arial/Helvetica, 1 for Times and the
// known serif families, 5 for Noto, else 1 when `serif`, 0 otherwise.
[[nodiscard]] std::uint8_t builtin_face_class(std::string_view name, bool serif, bool fixed_pitch);

// The full name (name ID 4) of a built-in face from its first Unicode or
// Windows (encoding 0 or 1) record that decodes; none without one.
[[nodiscard]] std::optional<std::string>
builtin_face_full_name(std::span<const std::uint8_t> bytes);

} // namespace quorvane::core::font_mapping
