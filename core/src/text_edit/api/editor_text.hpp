// Text in an open editor: paragraph ranges, plain text turned into glyphs and
// paragraphs (a whole new content, or inserted into an existing one), the
// caret's glyph boundary under a point of the page, and which characters
// belong to words.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::api {

using GlyphRange = std::pair<std::uint64_t, std::uint64_t>;

// One (start, end) per paragraph, cut at line feeds (which belong to no
// range); never empty.
[[nodiscard]] std::vector<GlyphRange>
split_glyphs_into_paragraphs(std::span<const layout::LayoutGlyph> glyphs);

// The code points of a UTF-8 text, with CR LF, a lone CR and U+2029 read as LF.
[[nodiscard]] std::u32string text_to_code_points(std::string_view text);

// One glyph per code point in style 0 (the given style, moved in), one
// default paragraph per line.
[[nodiscard]] layout::LayoutModel text_content_from_plain_text(std::string_view text, layout::TextStyle style);

// Why insert_text_at refused.
struct InsertPositionError {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t glyph_count = 0;
};
struct InsertStyleError {
    std::uint64_t style = 0;
};
using InsertError = std::variant<InsertPositionError, InsertStyleError>;

// Inserts the text's glyphs at `index` in `style`, each line feed bringing a
// copy of the receiving paragraph's settings; returns the new glyphs' range.
[[nodiscard]] std::expected<GlyphRange, InsertError> insert_text_at(
    layout::LayoutModel& content, std::uint64_t index, std::string_view text, std::uint64_t style);

// The InvalidParameter of a refused insertion: "plage {}..{} hors du texte de
// {} caractères" or "style {} inconnu".
[[nodiscard]] error::CoreError core_error_bad_edit_position(const InsertError& error);

// InvalidParameter with `detail`: how every editing value is refused.
[[nodiscard]] error::CoreError invalid_edit_value(std::string detail);

// The range refusal unless start ≤ end ≤ the glyph count.
[[nodiscard]] std::expected<void, error::CoreError>
check_glyph_range(const layout::LayoutModel& content, std::uint64_t start, std::uint64_t end);

// Replaces glyphs [start, end) of the live content with the text, in the style
// of the first replaced glyph (or of the glyph before, or of the first glyph,
// or style 0); gives the new glyphs fallback fonts; returns their range.
[[nodiscard]] std::expected<GlyphRange, error::CoreError>
replace_range_with_text(TextEditor& editor, std::uint64_t start, std::uint64_t end, std::string_view text);

// The glyph boundary nearest to the view point on the nearest line.
[[nodiscard]] std::uint64_t caret_index_at_point(const TextEditor& editor, float vx, float vy);

// Whether the glyph at `index` belongs to a word (letters, digits, '_',
// combining marks, an apostrophe between two letters).
[[nodiscard]] bool is_word_char_at(const TextEditor& editor, std::uint64_t index);

} // namespace quorvane::core::text_edit::api
