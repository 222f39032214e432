// The vocabulary in which editable text is held between reading a page and
// writing it back: the complete style of a run (TextStyle), one laid-out
// character (LayoutGlyph), a block's distinct styles (StyleTable), one
// paragraph's settings (ParagraphFormat) and a block's whole content
// (LayoutModel), with the small operations every layout step uses on them.
#pragma once

#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/text_color.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::text_edit::layout {

struct TextStyle {
    std::string font_name{}; // the Tf operand: the font's key in the resources
    std::optional<pdf::ObjectId> font_ref{};
    std::shared_ptr<const fonts::PdfFont> font{};
    TextColor fill_color{};
    TextColor stroke_color{};
    float font_size = 0;
    float char_spacing = 0;
    float word_spacing = 0;
    float horizontal_scale = 1;
    float leading = 0;
    float rise = 0;
    float fill_opacity = 1;
    float line_width = 1;
    bool marked_bold = false;
    bool marked_italic = false;
    std::uint8_t render_mode = 0;
    // The editor's own attributes; neutral as read from the page.
    std::optional<TextColor> highlight{};
    std::optional<float> outline_thickness{};
    float space_extra = 0;
    bool underline = false;
    bool strike_out = false;
    bool synthetic_bold = false;
    bool synthetic_italic = false;
    bool substitute_font = false;
    std::uint8_t script = 0; // 0 normal, 1 superscript, 2 subscript
    std::array<float, 4> matrix{1, 0, 0, 1};
};

struct SourceLineHint {
    bool has_leading_factor = false;
    float leading_factor = 0;
    std::optional<float> word_spacing{};
    std::uint64_t glyph_count = 0;
};

struct LayoutGlyph {
    std::optional<std::uint64_t> source_line{};
    std::uint64_t source_run = 0;
    std::uint64_t source_glyph = 0;
    std::optional<float> source_advance{};
    std::optional<SourceLineHint> source_line_hint{};
    std::uint64_t style = 0;
    char32_t code_point = 0; // 10 ends a paragraph, U+2028 breaks a line
};

using StyleTable = std::vector<TextStyle>;

struct ParagraphFormat {
    std::optional<std::uint64_t> label_style{};
    std::optional<float> first_line_indent{};
    std::uint32_t line_spacing_kind = 0; // 0 automatic, 1 multiple, 2 exact
    float line_spacing = 0;
    float space_before = 0;
    float space_after = 0;
    float left_indent = 0;
    float right_indent = 0;
    std::uint8_t list_kind = 2; // 0 bulleted, 1 numbered, 2 no list
    std::uint8_t list_level = 0;
};

struct LayoutModel {
    std::vector<LayoutGlyph> glyphs{};
    StyleTable styles{};
    std::vector<ParagraphFormat> paragraphs{};
};

// |x − y| ≤ max(1, max(|x|, |y|)) × 0.0001 (a NaN on the left never is).
[[nodiscard]] bool floats_close(float x, float y);
[[nodiscard]] bool text_styles_equal(const TextStyle& a, const TextStyle& b);
[[nodiscard]] std::uint64_t intern_text_style(StyleTable& table, TextStyle style);
// Drops the styles nothing refers to (style 0 always stays) and renumbers.
void compact_style_table(LayoutModel& model);
[[nodiscard]] std::string glyphs_to_string(std::span<const LayoutGlyph> glyphs);
// Removes glyphs [start, end) and the formats of the paragraphs merged.
void remove_glyph_range(LayoutModel& model, std::size_t start, std::size_t end);
void convert_break_to_line_separator(LayoutModel& model, std::size_t index);
void insert_paragraph_copies(LayoutModel& model, std::size_t index, std::size_t count);
// Whether Tw reaches the font's space: " " encodes to one word-space code.
[[nodiscard]] bool font_word_spacing_applies(const std::shared_ptr<const fonts::PdfFont>& font);
// Non-empty and every character Unicode white space.
[[nodiscard]] bool text_is_blank(std::string_view text);
// (copy of the style, value) for each entry of a map from style indices.
[[nodiscard]] std::vector<std::pair<TextStyle, float>>
styles_with_counts(const StyleTable& table, const std::map<std::uint64_t, float>& values);

} // namespace quorvane::core::text_edit::layout
