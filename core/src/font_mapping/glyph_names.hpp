// Glyph names to Unicode text, from the Adobe Glyph List and the ITC Zapf
// Dingbats glyph list (both compiled in, in their published form) and the
// uniXXXX / uXXXX[XX] naming conventions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvane::core::font_mapping {

// The bytes of a font data file compiled into the program ("afm/Helvetica",
// "glyphlist", "zapfdingbats", "encodings", "cmap/UniJIS-UCS2-H"); empty when
// the build had no such file.
[[nodiscard]] std::span<const std::uint8_t> embedded_font_data(std::string_view name);

struct GlyphNameLists {
    std::unordered_map<std::string, std::string> adobe{};    // name -> UTF-8 text
    std::unordered_map<std::string, std::string> dingbats{}; // name -> UTF-8 text
};

// Reads one list in the published format: "name;XXXX[ XXXX…]" lines, "#"
// comments; lines with a code that is not a Unicode scalar value are skipped,
// a later line replaces an earlier one of the same name.
[[nodiscard]] std::unordered_map<std::string, std::string> parse_glyph_list(std::string_view text);

// Both lists, built on first use (thread-safe) and kept until exit.
[[nodiscard]] const GlyphNameLists& glyph_name_lists();

// The text of a glyph name: the suffix after the first "." is ignored; "_"
// joins components, each looked up in the dingbats list (when asked), the
// Adobe list, then as uniXXXX… or uXXXX to uXXXXXX. Nothing when any
// component maps to nothing.
[[nodiscard]] std::optional<std::string>
glyph_name_to_unicode(std::string_view name, bool use_dingbats);

[[nodiscard]] constexpr bool is_scalar_value(std::uint32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

} // namespace quorvane::core::font_mapping
