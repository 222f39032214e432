#include "core/src/text_edit/api/paragraph_marks.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>

namespace quorvane::core::text_edit::api {

namespace {

bool counted_in_marks(char32_t ch) {
    return ch != U'\n' && !fonts::is_white_space_char(ch);
}

writer::ParagraphLayout marked_paragraph(const layout::ParagraphFormat& p) {
    writer::ParagraphLayout out;
    out.first_line_indent = p.first_line_indent;
    switch (p.line_spacing_kind) {
    case 1:
        out.spacing = writer::ParagraphLayout::Spacing::Multiple;
        break;
    case 2:
        out.spacing = writer::ParagraphLayout::Spacing::Exact;
        break;
    default:
        out.spacing = writer::ParagraphLayout::Spacing::Automatic;
        break;
    }
    out.spacing_value = p.line_spacing;
    out.space_before = p.space_before;
    out.space_after = p.space_after;
    out.left_indent = p.left_indent;
    out.right_indent = p.right_indent;
    out.list_kind = p.list_kind;
    out.list_level = p.list_level;
    return out;
}

} // namespace

bool plain_paragraph(const layout::ParagraphFormat& p) {
    return !p.label_style && !p.first_line_indent && p.line_spacing_kind == 0 &&
           p.space_before == 0 && p.space_after == 0 && p.left_indent == 0 && p.right_indent == 0 &&
           p.list_kind == 2;
}

std::vector<std::uint64_t>
soft_break_positions(const layout::ComposedBlock& lines, const layout::LayoutModel& content) {
    std::vector<std::uint64_t> out;
    const auto& glyphs = content.glyphs;
    for (std::size_t i = 0; i + 1 < lines.lines.size(); ++i) {
        const layout::ComposedLine& line = lines.lines[i];
        if (line.paragraph != lines.lines[i + 1].paragraph || line.end_glyph == 0 ||
            line.end_glyph > glyphs.size() || line.end_glyph <= line.first_glyph) {
            continue;
        }
        if (fonts::is_white_space_char(glyphs[line.end_glyph - 1].code_point)) {
            continue;
        }
        const auto before = std::count_if(
            glyphs.begin(),
            glyphs.begin() + static_cast<std::ptrdiff_t>(line.end_glyph),
            [](const layout::LayoutGlyph& g) { return counted_in_marks(g.code_point); });
        out.push_back(static_cast<std::uint64_t>(before));
    }
    return out;
}

std::optional<writer::BlockMarkProperties> block_paragraph_marks(const TextEditor& editor) {
    const layout::LayoutModel& content = editor.content;
    const TextBlockPlacement& placement = editor.placement;
    const bool flagged =
        editor.paragraphs_edited || editor.paragraph_marks_forced || editor.prepared_flags != 0;
    const bool all_plain =
        std::ranges::all_of(content.paragraphs, plain_paragraph) && placement.alignment == 0;
    const bool count_as_opened =
        content.paragraphs.size() <= 1 ||
        (!editor.new_block && content.paragraphs.size() == editor.snapshot.paragraphs.size());
    if (!flagged && all_plain && count_as_opened) {
        return std::nullopt;
    }
    const LineLayout& layout = compute_line_layout(editor);
    const layout::LayoutModel& written = layout.scaled_model ? *layout.scaled_model : content;
    writer::BlockMarkProperties marks;
    for (const layout::ParagraphFormat& p : written.paragraphs) {
        marks.paragraphs.push_back(marked_paragraph(p));
    }
    std::uint64_t seen = 0;
    for (const layout::LayoutGlyph& g : written.glyphs) {
        if (g.code_point == 0x2028) {
            marks.line_breaks.push_back(seen);
        }
        if (counted_in_marks(g.code_point)) {
            ++seen;
        }
    }
    marks.soft_breaks = soft_break_positions(layout.composed, written);
    marks.height = placement.max_height;
    if (placement.fit_allowed != 0) {
        marks.fit = layout.composed.scale;
    }
    marks.origin_x = placement.origin[0];
    marks.origin_y = placement.origin[1];
    marks.width = placement.width;
    marks.ls = placement.line_spacing;
    marks.lz = placement.reference_size;
    marks.fi = placement.first_line_indent;
    marks.alignment = placement.alignment;
    return marks;
}

} // namespace quorvane::core::text_edit::api
