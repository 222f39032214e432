#include "core/src/text_edit/layout/edit.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::layout {

namespace {

struct SourceSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};

std::vector<std::optional<SourceSpan>> source_spans(const LayoutModel& model, std::size_t lines) {
    std::vector<std::optional<SourceSpan>> spans(lines);
    for (std::size_t i = 0; i < model.glyphs.size(); ++i) {
        const auto& line = model.glyphs[i].source_line;
        if (!line || *line >= lines) {
            continue;
        }
        auto& span = spans[*line];
        if (!span) {
            span = SourceSpan{i, i + 1};
        } else {
            span->end = i + 1;
        }
    }
    return spans;
}

// The end of the first source line that a composed line ran past, or none.
std::optional<std::size_t> lost_break(
    const LayoutModel& model, const std::vector<LineRange>& composed, std::size_t lines) {
    const auto spans = source_spans(model, lines);
    for (std::size_t k = 0; k < composed.size() && k < lines; ++k) {
        const LineRange& line = composed[k];
        if (!spans[k] || line.first_glyph != spans[k]->first) {
            return std::nullopt;
        }
        std::size_t e = std::min<std::size_t>(line.end_glyph, model.glyphs.size());
        while (e > line.first_glyph && !model.glyphs[e - 1].source_line &&
               fonts::is_white_space_char(model.glyphs[e - 1].code_point)) {
            --e;
        }
        if (e < spans[k]->end) {
            return std::nullopt;
        }
        if (e > spans[k]->end) {
            return spans[k]->end;
        }
    }
    return std::nullopt;
}

} // namespace

void keep_source_line_breaks(
    BlockLayout& layout,
    std::size_t source_lines,
    MeasurementCache* measurements,
    std::vector<float>* advances) {
    LayoutModel& model = layout.model;
    // Only line separators are added below: the styles, and so the
    // measurements, stay the same from one composition to the next.
    MeasurementCache own;
    MeasurementCache& cache = measurements != nullptr ? *measurements : own;
    cache.forget_styles();
    const bool known = advances != nullptr && advances->size() == model.glyphs.size();
    for (std::size_t made = 0; made < source_lines;) {
        const std::vector<LineRange> composed = compose_line_ranges(
            model,
            layout.frame,
            &cache,
            known ? std::span<const float>(*advances) : std::span<const float>());
        ++made;
        const std::optional<std::size_t> a = lost_break(model, composed, source_lines);
        if (!a) {
            return;
        }
        if (*a < model.glyphs.size() && model.glyphs[*a].code_point == U' ' &&
            !model.glyphs[*a].source_line) {
            model.glyphs[*a].code_point = 0x2028;
            model.glyphs[*a].source_advance.reset();
            if (known) {
                (*advances)[*a] = measure_model_glyph(model, &cache, *a);
            }
        } else {
            LayoutGlyph glyph;
            glyph.style = model.glyphs.empty() ? 0 : model.glyphs[*a > 0 ? std::min(*a, model.glyphs.size()) - 1 : 0].style;
            glyph.code_point = 0x2028;
            const std::size_t at = std::min(*a, model.glyphs.size());
            model.glyphs.insert(model.glyphs.begin() + static_cast<std::ptrdiff_t>(at), glyph);
            if (known) {
                advances->insert(
                    advances->begin() + static_cast<std::ptrdiff_t>(at),
                    measure_model_glyph(model, &cache, at));
            }
        }
    }
}

} // namespace quorvane::core::text_edit::layout
