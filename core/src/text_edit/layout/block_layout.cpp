#include "core/src/text_edit/layout/block_layout.hpp"

#include "core/src/convert/line_breaks.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/glyph_model.hpp"
#include "core/src/text_edit/layout/measure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace quorvane::core::text_edit::layout {

namespace {

bool is_white_or_break(char32_t ch) {
    return fonts::is_white_space_char(ch) || ch == U'\n' || ch == 0x2028;
}

bool is_breakable_white(char32_t ch) {
    return is_white_or_break(ch) && ch != 0xA0 && ch != 0x2007 && ch != 0x202F;
}

// The page position of a mapped glyph's run glyph, when both exist.
const InterpretedGlyph* source_of(const LayoutGlyph& glyph, std::span<const InterpretedRun> runs) {
    if (!glyph.source_line || glyph.source_run >= runs.size()) {
        return nullptr;
    }
    const InterpretedRun& run = runs[glyph.source_run];
    return glyph.source_glyph < run.glyphs.size() ? &run.glyphs[glyph.source_glyph] : nullptr;
}

LayoutGlyph new_line_separator(const LayoutModel& model, std::size_t at) {
    LayoutGlyph glyph;
    glyph.style = at > 0 && at <= model.glyphs.size() ? model.glyphs[at - 1].style : 0;
    glyph.code_point = 0x2028;
    return glyph;
}

void insert_separator(LayoutModel& model, std::size_t at) {
    const LayoutGlyph glyph = new_line_separator(model, at);
    model.glyphs.insert(model.glyphs.begin() + static_cast<std::ptrdiff_t>(at), glyph);
}

std::size_t visible_end(const LayoutModel& model, std::size_t start, std::size_t end) {
    std::size_t v = end;
    while (v > start && is_breakable_white(model.glyphs[v - 1].code_point)) {
        --v;
    }
    return v;
}

struct Lines {
    std::vector<std::uint64_t> starts;
    std::size_t total = 0;
    [[nodiscard]] std::size_t start(std::size_t i) const { return starts[i]; }
    [[nodiscard]] std::size_t end(std::size_t i) const {
        return i + 1 < starts.size() ? starts[i + 1] : total;
    }
};

// Step: a style whose median page space differs a little from its natural
// space gets the difference as space_extra.
void correct_space_widths(
    LayoutModel& model,
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    const RunAxes& axes) {
    std::map<std::uint64_t, std::vector<float>> gaps;
    const std::uint64_t last_line = block.lines.size() - 1;
    for (std::size_t i = 0; i + 1 < model.glyphs.size(); ++i) {
        const LayoutGlyph& glyph = model.glyphs[i];
        const LayoutGlyph& next = model.glyphs[i + 1];
        if (!glyph.source_line || glyph.code_point != U' ' || !next.source_line ||
            *next.source_line != *glyph.source_line ||
            (block.alignment == 3 && *glyph.source_line != last_line)) {
            continue;
        }
        const InterpretedGlyph* here = source_of(glyph, runs);
        const InterpretedGlyph* there = source_of(next, runs);
        if (here == nullptr || there == nullptr) {
            continue;
        }
        gaps[glyph.style].push_back(
            dot({there->position[0] - here->position[0], there->position[1] - here->position[1]},
                axes.x));
    }
    std::map<std::uint64_t, float> corrections;
    for (auto& [style_index, values] : gaps) {
        const TextStyle& style = model.styles[style_index];
        if (style.word_spacing != 0) {
            continue;
        }
        std::sort(values.begin(), values.end(), float_total_less);
        const float median = values[values.size() / 2];
        const Measurement natural = measure_char_advance(style, U' ');
        const float e = style_metrics(style).effective_size;
        const float d = median - natural.advance;
        if (0.01F * e < std::fabs(d) && std::fabs(d) <= 0.05F * e &&
            std::fabs(natural.horizontal_factor) > 1.1920929e-7F) {
            corrections[style_index] = d / natural.horizontal_factor;
        }
    }
    if (corrections.empty()) {
        return;
    }
    std::unordered_map<std::uint64_t, std::uint64_t> converted;
    for (auto& [style_index, correction] : corrections) {
        TextStyle style = model.styles[style_index];
        style.space_extra += correction;
        converted[style_index] = intern_text_style(model.styles, std::move(style));
    }
    // A restyling: the glyphs keep the advances they had on the page.
    for (LayoutGlyph& glyph : model.glyphs) {
        if (const auto found = converted.find(glyph.style); found != converted.end()) {
            glyph.style = found->second;
        }
    }
    compact_style_table(model);
}

// Step: the page's leading and word spacing of each line of a justified block.
void write_justified_hints(
    LayoutModel& model,
    const Lines& lines,
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    const RunAxes& axes,
    std::span<const float> measured) {
    for (std::size_t i = 0; i < lines.starts.size(); ++i) {
        const std::size_t start = lines.start(i);
        const std::size_t v = visible_end(model, start, lines.end(i));
        SourceLineHint hint;
        if (i > 0 && i < block.lines.size()) {
            const auto& above = block.lines[i - 1].origin;
            const auto& here = block.lines[i].origin;
            const float f =
                dot({above[0] - here[0], above[1] - here[1]}, axes.y) / block.line_spacing;
            hint.has_leading_factor = std::fabs(f - 1.0F) <= 0.1F && block.line_spacing > 0;
            hint.leading_factor = hint.has_leading_factor ? f : 0.0F;
        }
        float sum = 0;
        std::size_t count = 0;
        for (std::size_t j = start; j + 1 < model.glyphs.size() && j < v; ++j) {
            const LayoutGlyph& glyph = model.glyphs[j];
            if (!glyph.source_line || glyph.code_point != U' ') {
                continue;
            }
            const InterpretedGlyph* here = source_of(glyph, runs);
            const InterpretedGlyph* there = source_of(model.glyphs[j + 1], runs);
            if (here == nullptr || there == nullptr) {
                continue;
            }
            sum += dot({there->position[0] - here->position[0],
                        there->position[1] - here->position[1]},
                       axes.x) -
                   measured[j];
            ++count;
        }
        if (count > 0) {
            hint.word_spacing = sum / static_cast<float>(count);
        }
        hint.glyph_count = v - start;
        if (hint.glyph_count > 0) {
            model.glyphs[start].source_line_hint = hint;
        }
    }
}

float advances(std::span<const float> measured, std::size_t start, std::size_t end) {
    float sum = 0;
    for (std::size_t i = start; i < end; ++i) {
        sum += measured[i];
    }
    return sum;
}

float first_word_advance(
    const LayoutModel& model, std::span<const float> measured, std::size_t start, std::size_t end) {
    float sum = 0;
    for (std::size_t i = start; i < end; ++i) {
        const char32_t ch = model.glyphs[i].code_point;
        if ((ch >= 9 && ch <= 13) || ch == U' ' || is_breakable_white(ch)) {
            break;
        }
        sum += measured[i];
        if (i + 1 < end &&
            convert::line_break_allowed_between(ch, model.glyphs[i + 1].code_point)) {
            break;
        }
    }
    return sum;
}

// Step: a short line whose next line's first word would have fitted on it
// ended by force: its end becomes a line break.
void mark_forced_line_ends(
    LayoutModel& model,
    const Lines& lines,
    const TextBlock& block,
    float width,
    float t,
    std::vector<float>& measured,
    MeasurementCache& cache) {
    struct Forced {
        std::size_t v = 0;
        std::size_t next_start = 0;
        bool separator = false;
    };
    std::vector<Forced> forced;
    {
        for (std::size_t i = 0; i + 1 < lines.starts.size() && i + 1 < block.lines.size(); ++i) {
            const float avail = width - (i == 0 ? block.first_line_indent : 0.0F) - t;
            const float extent = block.lines[i].extent;
            if (extent >= avail) {
                continue;
            }
            const std::size_t start = lines.start(i);
            const std::size_t end = lines.end(i);
            const std::size_t v = visible_end(model, start, end);
            const float w = std::max(extent, advances(measured, start, v));
            const bool separator = v < end;
            const float g = separator ? measured[v] : 0.0F;
            const float f =
                first_word_advance(model, measured, lines.start(i + 1), lines.end(i + 1));
            if (w + g + f <= avail) {
                forced.push_back(Forced{v, lines.start(i + 1), separator});
            }
        }
    }
    // From the last line up, so that the indices still to come stay valid;
    // `measured` follows the glyphs.
    for (auto it = forced.rbegin(); it != forced.rend(); ++it) {
        if (it->separator && it->v + 1 == it->next_start && !model.glyphs[it->v].source_line) {
            convert_break_to_line_separator(model, it->v);
            measured[it->v] = measure_model_glyph(model, &cache, it->v);
        } else {
            insert_separator(model, it->next_start);
            measured.insert(
                measured.begin() + static_cast<std::ptrdiff_t>(it->next_start),
                measure_model_glyph(model, &cache, it->next_start));
        }
    }
}

std::optional<BlockLayout> infer_block_layout(
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    MeasurementCache* measurements,
    std::vector<float>* glyph_advances) {
    std::optional<GlyphModel> built = build_glyph_model(block.lines, runs, false, 0);
    if (!built) {
        return std::nullopt;
    }
    LayoutModel& model = built->model;
    const std::optional<RunAxes> axes = run_axes(runs[block.lines.front().segments.front().run]);
    if (axes) {
        correct_space_widths(model, block, runs, *axes);
    }
    Lines lines{built->line_starts, model.glyphs.size()};
    // Styles are settled from here on: every glyph is measured once.
    std::vector<float> measured(model.glyphs.size());
    MeasurementCache own;
    MeasurementCache& cache = measurements != nullptr ? *measurements : own;
    cache.forget_styles();
    {
        const MeasureContext context{model.glyphs, model.styles, &cache};
        for (std::size_t i = 0; i < measured.size(); ++i) {
            measured[i] = measure_glyph_cached(context, i).advance;
        }
    }
    if (block.alignment == 3 && axes) {
        write_justified_hints(model, lines, block, runs, *axes, measured);
    }
    std::optional<BlockFrame> frame = compute_block_frame(block, runs);
    if (!frame) {
        return std::nullopt;
    }
    float largest = 0;
    for (const TextStyle& style : model.styles) {
        largest = std::max(largest, style_metrics(style).effective_size);
    }
    const float t = model.styles.empty() ? 0.5F : std::max(0.2F * largest, 0.5F);
    float width = frame->width;
    if (block.alignment != 3) {
        const float u = 0.002F * std::fabs(frame->width) + 0.05F;
        for (std::size_t i = 0; i < lines.starts.size(); ++i) {
            const std::size_t v = visible_end(model, lines.start(i), lines.end(i));
            const float w =
                advances(measured, lines.start(i), v) + (i == 0 ? frame->first_line_indent : 0.0F);
            if (w > width + u) {
                width = w;
            }
        }
    }
    if (lines.starts.size() >= 2) {
        mark_forced_line_ends(model, lines, block, width, t, measured, cache);
    }
    frame->width = width;
    frame->restored = 0;
    if (glyph_advances != nullptr) {
        *glyph_advances = std::move(measured);
    }
    return BlockLayout{std::move(model), 0, 1.0F, *frame};
}

// ---- restore road ----

std::size_t index_after_visible(const LayoutModel& model, std::uint64_t p, bool& found) {
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < model.glyphs.size(); ++i) {
        if (seen == p) {
            found = true;
            return i;
        }
        if (!is_white_or_break(model.glyphs[i].code_point)) {
            ++seen;
        }
    }
    found = seen == p;
    return model.glyphs.size();
}

void restore_removed_spaces(LayoutModel& model, const SavedBlockLayout& saved) {
    for (auto it = saved.removed_spaces.rbegin(); it != saved.removed_spaces.rend(); ++it) {
        bool found = false;
        const std::size_t i = index_after_visible(model, *it, found);
        if (found && i < model.glyphs.size() && !model.glyphs[i].source_line &&
            model.glyphs[i].code_point == U' ') {
            remove_glyph_range(model, i, i + 1);
        }
    }
}

void restore_line_break(LayoutModel& model, std::uint64_t p) {
    std::size_t from = 0;
    if (p > 0) {
        std::uint64_t seen = 0;
        std::optional<std::size_t> pth;
        for (std::size_t i = 0; i < model.glyphs.size() && !pth; ++i) {
            if (!is_white_or_break(model.glyphs[i].code_point) && ++seen == p) {
                pth = i;
            }
        }
        if (!pth) {
            return;
        }
        if (*pth + 1 == model.glyphs.size()) {
            model.glyphs.push_back(new_line_separator(model, model.glyphs.size()));
            return;
        }
        from = *pth + 1;
    }
    for (std::size_t k = from; k < model.glyphs.size(); ++k) {
        LayoutGlyph& glyph = model.glyphs[k];
        const char32_t ch = glyph.code_point;
        if (!glyph.source_line) {
            if (ch == U' ') {
                glyph.code_point = 0x2028;
                glyph.source_advance.reset();
            } else {
                insert_separator(model, k);
            }
            return;
        }
        if (is_white_or_break(ch) && ch != U'\n' && ch != 0x2028) {
            continue;
        }
        insert_separator(model, k);
        return;
    }
    model.glyphs.push_back(new_line_separator(model, model.glyphs.size()));
}

// One pass: the first source line that composition ran past, or none.
std::optional<std::size_t> first_overfull_line_end(
    const LayoutModel& model, const ComposedBlock& composed, std::size_t source_lines) {
    std::vector<std::optional<std::size_t>> first(source_lines);
    std::vector<std::size_t> end(source_lines, 0);
    for (std::size_t i = 0; i < model.glyphs.size(); ++i) {
        const auto& line = model.glyphs[i].source_line;
        if (line && *line < source_lines) {
            if (!first[*line]) {
                first[*line] = i;
            }
            end[*line] = i + 1;
        }
    }
    for (const ComposedLine& line : composed.lines) {
        std::optional<std::size_t> mapped;
        for (std::size_t i = line.first_glyph; i < line.end_glyph && i < model.glyphs.size(); ++i) {
            if (model.glyphs[i].source_line) {
                mapped = i;
                break;
            }
        }
        if (!mapped) {
            continue;
        }
        const std::size_t source = *model.glyphs[*mapped].source_line;
        if (source >= source_lines || first[source] != line.first_glyph) {
            continue;
        }
        std::size_t trimmed = std::min<std::size_t>(line.end_glyph, model.glyphs.size());
        while (trimmed > line.first_glyph && !model.glyphs[trimmed - 1].source_line &&
               is_white_or_break(model.glyphs[trimmed - 1].code_point)) {
            --trimmed;
        }
        if (end[source] < trimmed) {
            return end[source];
        }
    }
    return std::nullopt;
}

std::optional<BlockLayout> restore_block_layout(
    const TextBlock& block, std::span<const InterpretedRun> runs, const SavedBlockLayout& saved) {
    std::optional<GlyphModel> built =
        build_glyph_model(block.lines, runs, true, saved.paragraphs.size());
    if (!built) {
        return std::nullopt;
    }
    LayoutModel model = std::move(built->model);
    const float s = saved.fit_scale;
    const bool shrink = s < 1.0F && saved.fit_allowed != 0;
    if (shrink) {
        const float up = 1.0F / s;
        for (TextStyle& style : model.styles) {
            for (float& entry : style.matrix) {
                entry *= up;
            }
            if (style.outline_thickness) {
                *style.outline_thickness *= up;
            }
        }
        for (LayoutGlyph& glyph : model.glyphs) {
            if (glyph.source_advance) {
                *glyph.source_advance *= up;
            }
        }
        for (ParagraphFormat& format : model.paragraphs) {
            if (format.line_spacing_kind == 2) {
                format.line_spacing *= up;
            }
        }
    }
    for (std::size_t i = 0; i < model.paragraphs.size() && i < saved.paragraphs.size(); ++i) {
        const SavedParagraph& from = saved.paragraphs[i];
        ParagraphFormat& to = model.paragraphs[i];
        to.first_line_indent = from.first_line_indent;
        to.line_spacing_kind = from.line_spacing_kind;
        to.line_spacing = from.line_spacing;
        to.space_before = from.space_before;
        to.space_after = from.space_after;
        to.left_indent = from.left_indent;
        to.right_indent = from.right_indent;
        to.list_kind = from.list_kind;
        to.list_level = from.list_level;
    }
    const std::optional<RunAxes> axes = run_axes(runs[block.lines.front().segments.front().run]);
    if (!axes) {
        return std::nullopt;
    }
    BlockFrame frame;
    frame.max_height = saved.max_height;
    frame.origin = saved.origin;
    frame.width = saved.width;
    frame.line_spacing = saved.line_spacing;
    frame.reference_size = saved.reference_size;
    frame.first_line_indent = saved.first_line_indent;
    frame.fit_allowed = saved.fit_allowed;
    frame.alignment = saved.alignment;
    frame.x_axis = axes->x;
    frame.y_axis = axes->y;
    frame.restored = 1;
    restore_removed_spaces(model, saved);
    for (auto it = saved.line_breaks.rbegin(); it != saved.line_breaks.rend(); ++it) {
        restore_line_break(model, *it);
    }
    const std::size_t source_lines = block.lines.size();
    for (std::size_t pass = 0; pass <= source_lines; ++pass) {
        const ComposedBlock composed = shrink ? compose_at_scale(model, frame, s).first
                                              : compose_paragraph_lines(model, frame);
        if (composed.lines.empty()) {
            break;
        }
        const std::optional<std::size_t> e = first_overfull_line_end(model, composed, source_lines);
        if (!e) {
            break;
        }
        if (*e < model.glyphs.size() && !model.glyphs[*e].source_line &&
            model.glyphs[*e].code_point == U' ') {
            convert_break_to_line_separator(model, *e);
        } else {
            insert_separator(model, *e);
        }
    }
    return BlockLayout{std::move(model), shrink ? 1U : 0U, s, frame};
}

const SavedBlockLayout*
restorable_layout(const TextBlock& block, std::span<const InterpretedRun> runs) {
    const BlockLine* first = nullptr;
    for (const BlockLine& line : block.lines) {
        if (!line.segments.empty()) {
            first = &line;
            break;
        }
    }
    if (first == nullptr || first->segments.front().run >= runs.size()) {
        return nullptr;
    }
    const SavedBlockLayout* saved = runs[first->segments.front().run].saved_layout.get();
    if (saved == nullptr) {
        return nullptr;
    }
    for (const BlockLine& line : block.lines) {
        for (const BlockSegment& segment : line.segments) {
            if (segment.run >= runs.size() || runs[segment.run].saved_layout.get() != saved ||
                !runs[segment.run].paragraph_index) {
                return nullptr;
            }
        }
    }
    return saved;
}

} // namespace

std::optional<BlockLayout> build_block_layout(
    const TextBlock& block,
    std::span<const InterpretedRun> runs,
    MeasurementCache* measurements,
    std::vector<float>* glyph_advances) {
    if (glyph_advances != nullptr) {
        glyph_advances->clear();
    }
    if (const SavedBlockLayout* saved = restorable_layout(block, runs)) {
        if (std::optional<BlockLayout> restored = restore_block_layout(block, runs, *saved)) {
            return restored;
        }
    }
    return infer_block_layout(block, runs, measurements, glyph_advances);
}

std::optional<BlockFrame>
compute_block_frame(const TextBlock& block, std::span<const InterpretedRun> runs) {
    if (block.lines.empty() || block.lines.front().segments.empty() ||
        block.lines.front().segments.front().run >= runs.size()) {
        return std::nullopt;
    }
    const std::optional<RunAxes> axes = run_axes(runs[block.lines.front().segments.front().run]);
    if (!axes) {
        return std::nullopt;
    }
    const auto& m = block.lines.front().origin;
    float left = dot(m, axes->x) - block.first_line_indent;
    if (block.alignment == 1 || block.alignment == 2) {
        left = std::numeric_limits<float>::infinity();
        for (const BlockLine& line : block.lines) {
            const float along = dot(line.origin, axes->x);
            if (!std::isnan(along)) {
                left = std::min(left, along);
            }
        }
    }
    const float across = dot(m, axes->y);
    BlockFrame frame;
    frame.origin = {
        left * axes->x[0] + across * axes->y[0], left * axes->x[1] + across * axes->y[1]};
    frame.x_axis = axes->x;
    frame.y_axis = axes->y;
    for (const BlockLine& line : block.lines) {
        for (const BlockSegment& segment : line.segments) {
            if (segment.run >= runs.size()) {
                continue;
            }
            const InterpretedRun& run = runs[segment.run];
            const auto& [a, b, c, d] = run.matrix;
            const auto& u = run.advance_vector;
            const auto& w = run.up_vector;
            const float ux = u[0] * a + u[1] * c;
            const float uy = u[0] * b + u[1] * d;
            const float length = std::hypot(ux, uy);
            if (!(length >= 1e-6F)) {
                continue;
            }
            const float k = (ux * (w[0] * b + w[1] * d) - uy * (w[0] * a + w[1] * c)) / length;
            if (!std::isfinite(k) || std::fabs(k) < 1e-6F) {
                continue;
            }
            frame.reference_size =
                std::max(frame.reference_size, std::max(std::fabs(run.style.font_size * k), 0.1F));
        }
    }
    frame.width = block.width;
    frame.line_spacing = block.line_spacing;
    frame.first_line_indent = block.first_line_indent;
    frame.alignment = block.alignment;
    return frame;
}

float page_direction_angle(
    const ViewPlacement& placement,
    std::array<float, 2> origin,
    std::array<float, 2> x_axis,
    std::array<float, 2> /*y_axis*/) {
    const auto p0 = page_to_view(placement, origin);
    const auto p1 = page_to_view(placement, {origin[0] + x_axis[0], origin[1] + x_axis[1]});
    float angle = std::fmod(std::atan2(p0[1] - p1[1], p1[0] - p0[0]) * 57.29578F, 360.0F);
    if (angle <= -180.0F) {
        angle += 360.0F;
    } else if (angle > 180.0F) {
        angle -= 360.0F;
    }
    return angle;
}

std::optional<BlockLockReason>
form_lock_of_run(const FormLocks& locks, std::span<const InterpretedRun> runs, std::uint64_t run) {
    if (run >= runs.size() || !runs[run].form_xobject) {
        return std::nullopt;
    }
    const auto found = locks.find(*runs[run].form_xobject);
    if (found == locks.end()) {
        return BlockLockReason{BlockLockKind::Shared};
    }
    return found->second;
}

std::optional<BlockLockReason> merge_form_lock(
    std::optional<BlockLockReason> accumulated,
    const FormLocks& locks,
    std::span<const InterpretedRun> runs,
    std::uint64_t run) {
    std::optional<BlockLockReason> value = form_lock_of_run(locks, runs, run);
    if (!value) {
        return accumulated;
    }
    if (value->kind == BlockLockKind::Shared) {
        return value;
    }
    return accumulated;
}

} // namespace quorvane::core::text_edit::layout
