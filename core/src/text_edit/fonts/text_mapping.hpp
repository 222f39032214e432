// From codes and glyphs to Unicode text and back to glyphs: the 'cmap'
// look-ups of font programs and the TrueType rules for simple fonts.
#pragma once

#include "core/src/text_edit/fonts/font_face.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text_edit::fonts {

// Glyph id -> the one character the face's Unicode subtables give it (the
// character that NFKC, then NFC, leave unchanged, then the lowest, wins).
[[nodiscard]] std::unordered_map<std::uint16_t, char32_t> glyph_unicode_map(const FontFace& face);

[[nodiscard]] std::optional<std::uint16_t> cmap_subtable_glyph(
    const FontFace& face, std::uint16_t platform, std::uint16_t encoding, std::uint32_t code);
[[nodiscard]] std::optional<std::uint16_t>
unicode_cmap_glyph(const FontFace& face, char32_t code_point);
[[nodiscard]] std::optional<std::uint16_t> truetype_glyph_for_code(
    const FontFace& face,
    std::uint8_t code,
    std::optional<std::string_view> glyph_name,
    bool symbolic);

// The 256-entry glyph table of a simple font with an sfnt program.
[[nodiscard]] std::array<std::optional<std::uint16_t>, 256> resolve_simple_code_glyphs(
    const FontFace& face,
    const std::array<std::optional<std::string>, 256>& glyph_names,
    bool truetype_subtype,
    bool symbolic_flag);

// Whether every character of a non-empty text has the White_Space property.
[[nodiscard]] bool is_white_space_text(std::string_view text);
[[nodiscard]] bool is_white_space_char(char32_t ch);
// The characters of a UTF-8 text (invalid sequences as U+FFFD).
[[nodiscard]] std::vector<char32_t> utf8_characters(std::string_view text);

} // namespace quorvane::core::text_edit::fonts
