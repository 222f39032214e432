// Style changes over a glyph range of an editor's live content. Styles are
// shared entries of the content's style table, so an operation never edits a
// style in place: it derives one new style per distinct old style of the
// range, interns it, points the range's glyphs at it, compacts the table and
// discards the cached layout.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/text_edit/api/edit_values.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/api/font_choice.hpp"

#include <cstdint>
#include <expected>
#include <optional>

namespace quorvane::core::text_edit::api {

using StyleResult = std::expected<void, error::CoreError>;

// Grey, RGB or CMYK with each component clamped to [0, 1] (NaN and infinite
// components read as 0).
[[nodiscard]] layout::TextColor simple_color_to_text_color(const SimpleColor& color);

// The embedded family class that imitates the font's family, or none for a
// family the embedded families do not imitate.
[[nodiscard]] std::optional<std::uint8_t> embedded_class_of_font_name(const fonts::FontInfo& info);

// The style on the embedded face of its font's class in the wanted weight and
// slant (synthetic flags cleared, substituted flag set); a plain copy when
// the face does not load.
[[nodiscard]] layout::TextStyle
style_with_embedded_face(const layout::TextStyle& style, bool bold, bool italic);

// The style's font becomes the face of the chosen family that fits its
// weight and slant best; an unresolvable choice changes nothing.
StyleResult
apply_style_to_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, const FontChoice& choice);

// Wanted bold and italic: 0 off, 1 on, 2 unchanged.
StyleResult set_font_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, std::uint8_t bold, std::uint8_t italic);
StyleResult set_font_size_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float size);
StyleResult set_text_color_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const SimpleColor& color);
StyleResult set_underline_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, bool on);
StyleResult set_strike_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, bool on);
StyleResult set_script_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, ScriptPosition position);
StyleResult set_char_spacing_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float value);
StyleResult set_word_spacing_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float value);
StyleResult
set_horizontal_scale_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float percent);
StyleResult set_outline_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const std::optional<TextOutline>& outline);
StyleResult set_background_on_range(
    TextEditor& editor, std::uint64_t start, std::uint64_t end, const std::optional<SimpleColor>& color);
StyleResult set_opacity_on_range(TextEditor& editor, std::uint64_t start, std::uint64_t end, float opacity);

} // namespace quorvane::core::text_edit::api
