#include "core/src/text_edit/writer/emit/bidi_lines.hpp"

#include "core/src/pdf/serialize.hpp"
#include "core/src/text_edit/layout/bidi.hpp"
#include "core/src/text_edit/layout/display.hpp"
#include "core/src/text_edit/writer/emit/show_items.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace quorvane::core::text_edit::writer::emit {

namespace {

using layout::DirectionClass;

struct LineItem {
    std::size_t start = 0;
    std::size_t end = 0;
    bool reversed = false;
    bool in_span = false;
};

struct LineWriter {
    BlockEmitContext& context;
    std::vector<layout::SourceGroup> groups{};
    std::string main{};
    std::string background{};
    std::string foreground{};
    std::optional<std::uint64_t> open_paragraph{};
    bool written = false;
    bool previous_in_span = false;
    bool paragraph_opened = false;
};

DirectionClass group_class(const layout::LayoutModel& model, const layout::SourceGroup& group) {
    std::vector<char32_t> characters;
    for (std::size_t g = group.start; g < group.end; ++g) {
        characters.push_back(model.glyphs[g].code_point);
    }
    return layout::direction_class_of(characters);
}

// The line's glyph ranges in visual order.
std::vector<LineItem> line_items(const LineWriter& w, const layout::ComposedLine& line) {
    const layout::LayoutModel& model = *w.context.model;
    std::vector<layout::SourceGroup> groups;
    for (const layout::SourceGroup& group : w.groups) {
        if (group.start >= line.first_glyph && group.start < line.end_glyph) {
            groups.push_back(group);
        }
    }
    std::vector<DirectionClass> classes;
    for (const layout::SourceGroup& group : groups) {
        classes.push_back(group_class(model, group));
    }
    std::vector<LineItem> items;
    std::size_t at = line.first_glyph;
    std::size_t i = 0;
    while (i < groups.size()) {
        if (classes[i] != DirectionClass::RightToLeft) {
            ++i;
            continue;
        }
        std::size_t last = i;
        std::size_t j = i + 1;
        while (j < groups.size() && classes[j] != DirectionClass::LeftToRight) {
            if (classes[j] == DirectionClass::RightToLeft) {
                last = j;
            }
            ++j;
        }
        const std::size_t span_start = groups[i].start;
        const std::size_t span_end = groups[last].end;
        if (at < span_start) {
            items.push_back({at, span_start, false, false});
        }
        // Pieces: numbers in reading order, the stretches around them reversed,
        // the pieces themselves last first.
        std::vector<LineItem> pieces;
        std::size_t piece_start = i;
        for (const auto& [from, to] : layout::numeric_sub_runs(classes, i, last + 1)) {
            if (piece_start < from) {
                pieces.push_back({groups[piece_start].start, groups[from - 1].end, true, true});
            }
            pieces.push_back({groups[from].start, groups[to - 1].end, false, true});
            piece_start = to;
        }
        if (piece_start <= last) {
            pieces.push_back({groups[piece_start].start, groups[last].end, true, true});
        }
        items.insert(items.end(), pieces.rbegin(), pieces.rend());
        at = std::max<std::size_t>(at, span_end);
        i = last + 1;
    }
    if (at < line.end_glyph) {
        items.push_back({at, line.end_glyph, false, false});
    }
    return items;
}

std::expected<void, std::string> write_slices(LineWriter& w, const layout::ComposedLine& line) {
    for (const LineItem& item : line_items(w, line)) {
        for (const layout::ComposedRun& segment : line.runs) {
            const std::size_t start = std::max<std::size_t>(item.start, segment.first_glyph);
            const std::size_t end = std::min<std::size_t>(item.end, segment.end_glyph);
            if (start >= end) {
                continue;
            }
            if ((w.previous_in_span || item.in_span) && w.written) {
                w.main += "ET\nBT\n";
                w.written = false;
            }
            auto shown = emit_text_operators(
                w.context, w.main, segment, false, start - segment.first_glyph, end - segment.first_glyph,
                item.reversed);
            if (!shown) {
                return std::unexpected(shown.error());
            }
            w.written = w.written || *shown;
            w.previous_in_span = item.in_span;
        }
    }
    return {};
}

void write_decorations(LineWriter& w, std::size_t line_index) {
    const auto& b = w.context.block;
    const std::uint32_t initial = fill_opacity_thousandths(w.context.initial_opacity);
    for (const layout::DecorationQuad& quad :
         layout::collect_line_decorations(*w.context.model, *w.context.lines, line_index)) {
        const bool background = quad.kind == layout::DecorationKind::Highlight;
        std::string& out = background ? w.background : w.foreground;
        const char* tag = quad.kind == layout::DecorationKind::Underline   ? "TavikUnderline"
                          : quad.kind == layout::DecorationKind::StrikeOut ? "TavikStrike"
                                                                             : "TavikBackground";
        pdf::write_content_name(out, tag);
        out += " BMC q\n";
        const std::uint32_t opacity = fill_opacity_thousandths(quad.opacity);
        if (opacity != initial) {
            const auto entry = std::ranges::find(w.context.opacities, opacity, &OpacityGState::opacity);
            if (entry != w.context.opacities.end()) {
                pdf::write_content_name(out, entry->name);
                out += " gs\n";
            }
        }
        out += format_color_operator(quad.decoration_color, true) + "\n";
        const char* ops[] = {" m ", " l ", " l ", " l h f\n"};
        for (std::size_t k = 0; k < 4; ++k) {
            const float x = quad.corners[k][0];
            const float y = quad.corners[k][1];
            out += pdf_number_string(b[0] * x + b[2] * y + b[4]) + " " +
                   pdf_number_string(b[1] * x + b[3] * y + b[5]);
            out += ops[k];
        }
        out += "Q EMC\n";
    }
}

std::expected<void, std::string> write_line(LineWriter& w, std::size_t index) {
    const layout::ComposedLine& line = w.context.lines->lines[index];
    if (w.context.properties && (!line.runs.empty() || line.label)) {
        if (w.open_paragraph && *w.open_paragraph != line.paragraph) {
            w.main += "ET\nEMC\n";
        }
        if (!w.open_paragraph || *w.open_paragraph != line.paragraph) {
            w.main += fmt::format("/TavikPara <</I {}>> BDC\nBT\n", line.paragraph);
            w.open_paragraph = line.paragraph;
            w.paragraph_opened = true;
            w.written = false;
        }
    }
    if (line.label) {
        w.main += "/TavikListMark BMC\n";
        auto shown = emit_text_operators(w.context, w.main, *line.label, true, 0, line.label->advances.size(), false);
        if (!shown) {
            return std::unexpected(shown.error());
        }
        w.main += "EMC\n";
        w.written = w.written || *shown;
    }
    if (auto slices = write_slices(w, line); !slices) {
        return slices;
    }
    if (line.hyphen) {
        if (w.previous_in_span && w.written) {
            w.main += "ET\nBT\n";
            w.written = false;
        }
        auto shown = emit_text_operators(w.context, w.main, *line.hyphen, true, 0, line.hyphen->advances.size(), false);
        if (!shown) {
            return std::unexpected(shown.error());
        }
        w.written = w.written || *shown;
        w.previous_in_span = false;
    }
    write_decorations(w, index);
    return {};
}

} // namespace

std::expected<std::string, std::string>
write_bidi_lines(BlockEmitContext& context, std::span<const std::size_t> line_indices, bool block_mark) {
    if (context.model == nullptr || context.lines == nullptr) {
        return std::string();
    }
    LineWriter w{context};
    w.groups = layout::source_groups(context.model->glyphs);
    for (const std::size_t index : line_indices) {
        if (index >= context.lines->lines.size()) {
            continue;
        }
        if (auto line = write_line(w, index); !line) {
            return std::unexpected(line.error());
        }
    }
    if (w.open_paragraph) {
        w.main += "ET\nEMC\n";
    }
    if (!w.paragraph_opened && w.main.empty() && w.background.empty() && w.foreground.empty()) {
        return std::string();
    }
    std::string result;
    if (w.background.empty() && w.foreground.empty() && !context.properties) {
        result = "\nq BT\n" + w.main + "ET Q\n";
    } else {
        const std::string body =
            context.properties || w.main.empty() ? w.main : "BT\n" + w.main + "ET\n";
        result = "\nq\n" + w.background + body + w.foreground + "Q\n";
    }
    if (!block_mark) {
        return result;
    }
    if (!context.properties) {
        return "\n/TavikBlock BMC" + result + "EMC\n";
    }
    return "\n/TavikBlock " + *context.properties + " BDC" + result + "EMC\n";
}

} // namespace quorvane::core::text_edit::writer::emit
