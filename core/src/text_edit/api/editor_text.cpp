#include "core/src/text_edit/api/editor_text.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/editor_fonts.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quorvane::core::text_edit::api {

std::vector<GlyphRange> split_glyphs_into_paragraphs(std::span<const layout::LayoutGlyph> glyphs) {
    std::vector<GlyphRange> out;
    std::uint64_t start = 0;
    for (std::uint64_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].code_point == 10) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    out.emplace_back(start, glyphs.size());
    return out;
}

std::u32string text_to_code_points(std::string_view text) {
    const std::u32string decoded = support::decode_utf8(text);
    std::u32string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char32_t c = decoded[i];
        if (c == U'\r') {
            if (i + 1 < decoded.size() && decoded[i + 1] == U'\n') {
                ++i;
            }
            out.push_back(U'\n');
        } else if (c == U'\u2029') {
            out.push_back(U'\n');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

layout::LayoutModel text_content_from_plain_text(std::string_view text, layout::TextStyle style) {
    layout::LayoutModel content;
    const std::u32string points = text_to_code_points(text);
    content.glyphs.reserve(points.size());
    std::size_t breaks = 0;
    for (const char32_t c : points) {
        content.glyphs.push_back(layout::LayoutGlyph{.style = 0, .code_point = c});
        breaks += c == U'\n' ? 1 : 0;
    }
    content.styles.push_back(std::move(style));
    content.paragraphs.assign(breaks + 1, layout::ParagraphFormat{});
    return content;
}

std::expected<GlyphRange, InsertError> insert_text_at(
    layout::LayoutModel& content, std::uint64_t index, std::string_view text, std::uint64_t style) {
    const std::uint64_t count = content.glyphs.size();
    if (index > count) {
        return std::unexpected(InsertError{InsertPositionError{index, index, count}});
    }
    if (style >= content.styles.size()) {
        return std::unexpected(InsertError{InsertStyleError{style}});
    }
    const std::u32string points = text_to_code_points(text);
    std::vector<layout::LayoutGlyph> glyphs;
    glyphs.reserve(points.size());
    std::size_t breaks = 0;
    for (const char32_t c : points) {
        glyphs.push_back(layout::LayoutGlyph{.style = style, .code_point = c});
        breaks += c == U'\n' ? 1 : 0;
    }
    const auto paragraph = static_cast<std::size_t>(std::count_if(
        content.glyphs.begin(),
        content.glyphs.begin() + static_cast<std::ptrdiff_t>(index),
        [](const layout::LayoutGlyph& g) { return g.code_point == 10; }));
    content.glyphs.insert(
        content.glyphs.begin() + static_cast<std::ptrdiff_t>(index), glyphs.begin(), glyphs.end());
    layout::insert_paragraph_copies(content, paragraph, breaks);
    return GlyphRange{index, index + glyphs.size()};
}

error::CoreError core_error_bad_edit_position(const InsertError& error) {
    if (const auto* position = std::get_if<InsertPositionError>(&error)) {
        return error::CoreError{error::InvalidParameter{fmt::format(
            "plage {}..{} hors du texte de {} caractères",
            position->start,
            position->end,
            position->glyph_count)}};
    }
    return error::CoreError{
        error::InvalidParameter{fmt::format("style {} inconnu", std::get<InsertStyleError>(error).style)}};
}

error::CoreError invalid_edit_value(std::string detail) {
    return error::CoreError{error::InvalidParameter{std::move(detail)}};
}

std::expected<void, error::CoreError>
check_glyph_range(const layout::LayoutModel& content, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t count = content.glyphs.size();
    if (end < start || end > count) {
        return std::unexpected(core_error_bad_edit_position(InsertPositionError{start, end, count}));
    }
    return {};
}

std::expected<GlyphRange, error::CoreError>
replace_range_with_text(TextEditor& editor, std::uint64_t start, std::uint64_t end, std::string_view text) {
    layout::LayoutModel& content = editor.content;
    if (auto checked = check_glyph_range(content, start, end); !checked) {
        return std::unexpected(checked.error());
    }
    const std::uint64_t count = content.glyphs.size();
    std::uint64_t style = 0;
    if (start < end) {
        style = content.glyphs[start].style;
    } else if (start > 0) {
        style = content.glyphs[start - 1].style;
    } else if (start < count) {
        style = content.glyphs[start].style;
    }
    if (style >= content.styles.size()) {
        return std::unexpected(core_error_bad_edit_position(InsertStyleError{style}));
    }
    layout::remove_glyph_range(content, start, end);
    // Neither check can fail now: start is within the shortened list and the
    // style was checked above.
    auto range = insert_text_at(content, start, text, style);
    if (!range) {
        return std::unexpected(core_error_bad_edit_position(range.error()));
    }
    assign_fallback_fonts(editor, range->first, range->second);
    discard_editor_layout(editor);
    return *range;
}

namespace {

bool breaking_white_space(char32_t c) {
    return fonts::is_white_space_char(c) && c != 0xA0 && c != 0x2007 && c != 0x202F;
}

} // namespace

std::uint64_t caret_index_at_point(const TextEditor& editor, float vx, float vy) {
    const std::array<float, 2> p = layout::view_to_page(editor_page_placement(editor), {vx, vy});
    const LineLayout& line_layout = compute_line_layout(editor);
    const layout::ComposedBlock& block = line_layout.composed;
    const std::uint64_t count = editor.content.glyphs.size();
    if (block.lines.empty()) {
        return 0;
    }
    const std::array<float, 2> d{p[0] - block.origin[0], p[1] - block.origin[1]};
    const float local_x = block.x_axis[0] * d[0] + block.x_axis[1] * d[1];
    std::size_t chosen = 0;
    if (block.lines.size() > 1) {
        const float local_y = block.y_axis[0] * d[0] + block.y_axis[1] * d[1];
        float nearest = std::fabs(block.lines[0].baseline - local_y);
        for (std::size_t l = 1; l < block.lines.size(); ++l) {
            const float distance = std::fabs(block.lines[l].baseline - local_y);
            if (distance < nearest) {
                nearest = distance;
                chosen = l;
            }
        }
    }
    const layout::ComposedLine& line = block.lines[chosen];
    std::uint64_t result = line.first_glyph;
    float best = std::fabs(line.x - local_x);
    for (const layout::ComposedRun& run : line.runs) {
        float x = run.x;
        for (std::size_t k = 0; k < run.advances.size(); ++k) {
            x += run.advances[k];
            const float distance = std::fabs(x - local_x);
            if (distance < best) {
                best = distance;
                result = run.first_glyph + k + 1;
            }
        }
    }
    const bool soft_wrapped =
        chosen + 1 < block.lines.size() && block.lines[chosen + 1].first_glyph == line.end_glyph;
    if (soft_wrapped && !line.runs.empty() && !line.runs.back().text.empty()) {
        const std::u32string last = support::decode_utf8(line.runs.back().text);
        if (!last.empty() && breaking_white_space(last.back()) && line.end_glyph > 0) {
            result = std::min(result, line.end_glyph - 1);
        }
    }
    return std::min(result, count);
}

namespace {

bool is_letter(char32_t c) {
    return (c < 0x80 && std::isalpha(static_cast<int>(c)) != 0) ||
           (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0);
}

} // namespace

bool is_word_char_at(const TextEditor& editor, std::uint64_t index) {
    const auto& glyphs = editor.content.glyphs;
    if (index >= glyphs.size()) {
        return false;
    }
    const char32_t c = glyphs[index].code_point;
    const auto u = static_cast<UChar32>(c);
    if (c < 0x80 && std::isalnum(static_cast<int>(c)) != 0) {
        return true;
    }
    if (c >= 0xAA && u_hasBinaryProperty(u, UCHAR_ALPHABETIC) != 0) {
        return true;
    }
    if (c >= 0xB2 && u_getIntPropertyValue(u, UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
        return true;
    }
    if (c == U'_' || (U_GET_GC_MASK(u) & U_GC_M_MASK) != 0) {
        return true;
    }
    if (c == U'\'' || c == U'\u2019') {
        return index > 0 && index + 1 < glyphs.size() && is_letter(glyphs[index - 1].code_point) &&
               is_letter(glyphs[index + 1].code_point);
    }
    return false;
}

} // namespace quorvane::core::text_edit::api
