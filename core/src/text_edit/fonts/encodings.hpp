// The four base encodings of simple fonts (StandardEncoding, MacRomanEncoding,
// WinAnsiEncoding, MacExpertEncoding) as 256 optional glyph names each.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::fonts {

using GlyphNames = std::array<std::optional<std::string>, 256>;

// A copy of the named table; nothing for any other name (compared exactly).
[[nodiscard]] std::optional<GlyphNames> standard_encoding_glyph_names(std::string_view name);

// The tables, built once: 0 Standard, 1 MacRoman, 2 WinAnsi, 3 MacExpert.
[[nodiscard]] const std::array<GlyphNames, 4>& base_encoding_tables();

} // namespace quorvane::core::text_edit::fonts
