#include "core/src/text_edit/layout/compose.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace quorvane::core::text_edit::layout {

namespace {

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct ParagraphGeometry {
    std::optional<std::string> label{};
    std::vector<float> label_advances{};
    std::uint64_t label_style = 0;
    float label_x = 0;
    float label_width = 0;
    float first_x = 0;
    float other_x = 0;
    float right_edge = 0;
};

struct LineSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t paragraph = 0;
    bool first_of_paragraph = false;
    bool last_of_paragraph = false;
    bool forced = false;
    bool from_source = false;
};

struct LineMetrics {
    float size = 0;
    float ascent = 0;
    float descent = 0;
};

struct Opportunity {
    std::size_t index = 0;
    bool mandatory = false;
};

std::vector<Range> split_glyphs_into_paragraphs(const std::vector<LayoutGlyph>& glyphs) {
    std::vector<Range> ranges;
    std::size_t start = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].code_point == 10) {
            ranges.push_back({start, i});
            start = i + 1;
        }
    }
    ranges.push_back({start, glyphs.size()});
    return ranges;
}

bool is_white(char32_t c) {
    return (c >= 9 && c <= 13) || c == U' ' || fonts::is_white_space_char(c);
}
bool trimmable(char32_t c) {
    return is_white(c) && c != U'\u00A0' && c != U'\u2007' && c != U'\u202F';
}

bool is_mark(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

bool extends_cluster(char32_t c) {
    return is_mark(c) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x200D;
}

std::pair<float, float> strict_factors(const TextStyle& style) {
    float ascent = 0;
    float descent = 0;
    if (style.font) {
        ascent = style.font->info().ascent;
        descent = style.font->info().descent;
    }
    return {
        ascent >= 300 && ascent <= 2000 ? ascent / 1000.0f : 0.75f,
        descent >= -1000 && descent <= -50 ? descent / 1000.0f : -0.25f};
}

std::string roman(std::uint32_t n) {
    constexpr std::pair<std::uint32_t, const char*> table[] = {
        {1000, "m"},
        {900, "cm"},
        {500, "d"},
        {400, "cd"},
        {100, "c"},
        {90, "xc"},
        {50, "l"},
        {40, "xl"},
        {10, "x"},
        {9, "ix"},
        {5, "v"},
        {4, "iv"},
        {1, "i"}};
    std::string out;
    for (const auto& [value, text] : table) {
        while (n >= value) {
            out += text;
            n -= value;
        }
    }
    return out;
}

std::string letters(std::uint32_t n) {
    std::string out;
    std::uint64_t v = n;
    while (v > 0) {
        --v;
        out.insert(out.begin(), static_cast<char>('a' + v % 26));
        v /= 26;
    }
    return out;
}

std::vector<std::optional<std::string>>
list_labels(const std::vector<ParagraphFormat>& paragraphs) {
    std::array<std::uint32_t, 9> counters{};
    std::array<std::uint8_t, 9> kinds{};
    kinds.fill(2);
    std::vector<std::optional<std::string>> labels;
    for (const ParagraphFormat& format : paragraphs) {
        if (format.list_kind == 2) {
            counters.fill(0);
            kinds.fill(2);
            labels.emplace_back();
            continue;
        }
        const std::size_t level = std::min<std::size_t>(format.list_level, 8);
        for (std::size_t deeper = level + 1; deeper < 9; ++deeper) {
            counters[deeper] = 0;
            kinds[deeper] = 2;
        }
        if (kinds[level] == 2 || kinds[level] != format.list_kind) {
            kinds[level] = format.list_kind;
            counters[level] = 1;
        } else if (counters[level] < std::numeric_limits<std::uint32_t>::max()) {
            ++counters[level];
        }
        labels.emplace_back(
            list_label(format.list_kind, static_cast<std::uint8_t>(level), counters[level]));
    }
    return labels;
}

std::uint64_t style_near(const LayoutModel& model, std::size_t position) {
    if (position > 0 && position - 1 < model.glyphs.size()) {
        return model.glyphs[position - 1].style;
    }
    if (position < model.glyphs.size()) {
        return model.glyphs[position].style;
    }
    return 0;
}

std::vector<Opportunity> break_opportunities(const std::vector<char32_t>& chars) {
    std::vector<Opportunity> out;
    // UTF-16 written here and lent to ICU: appending to a UnicodeString one
    // character at a time cost as much as the breaking itself.
    std::u16string units;
    units.reserve(chars.size());
    std::vector<std::size_t> char_at_unit;
    char_at_unit.reserve(chars.size() + 1);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = font_mapping::is_scalar_value(chars[i]) ? chars[i] : U'\uFFFD';
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
            char_at_unit.push_back(i);
        } else {
            units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
            char_at_unit.push_back(i);
            char_at_unit.push_back(i);
        }
    }
    char_at_unit.push_back(chars.size());
    const icu::UnicodeString text(false, units.data(), static_cast<int32_t>(units.size()));
    // Building a line iterator costs far more than running one: each thread
    // keeps its own.
    UErrorCode status = U_ZERO_ERROR;
    thread_local const std::unique_ptr<icu::BreakIterator> lines(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (lines) {
        lines->setText(text);
        for (int32_t at = lines->next(); at != icu::BreakIterator::DONE; at = lines->next()) {
            const std::size_t index = char_at_unit[static_cast<std::size_t>(at)];
            const int32_t rule = lines->getRuleStatus();
            const bool mandatory = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT;
            if (index > 0 && index < chars.size()) {
                out.push_back({index, mandatory});
            }
        }
    }
    out.push_back({chars.size(), true});
    return out;
}

std::optional<std::string> hyphen_for(const TextStyle& style) {
    if (style.font) {
        if (style.font->encode("\xE2\x80\x90")) {
            return "\xE2\x80\x90";
        }
        if (style.font->encode("-")) {
            return "-";
        }
    }
    return std::nullopt;
}

float hyphen_advance(const TextStyle& style, const std::optional<std::string>& hyphen) {
    if (!hyphen) {
        return 0;
    }
    return measure_char_advance(style, fonts::utf8_characters(*hyphen).front()).advance;
}

// Whether glyph g carries a usable source-line hint (the glyph test).
std::optional<std::uint64_t> hint_length(const std::vector<LayoutGlyph>& glyphs, std::size_t g) {
    if (g >= glyphs.size() || !glyphs[g].source_line_hint) {
        return std::nullopt;
    }
    const std::uint64_t m = glyphs[g].source_line_hint->glyph_count;
    if (g + m > glyphs.size()) {
        return std::nullopt;
    }
    if (m > 0) {
        auto sourced = [&](std::size_t i) {
            return glyphs[i].source_advance.has_value() || glyphs[i].code_point == U' ';
        };
        if (!sourced(g)) {
            return std::nullopt;
        }
        for (std::size_t i = g + 1; i < g + m; ++i) {
            if (!sourced(i) || glyphs[i].source_line_hint) {
                return std::nullopt;
            }
        }
    }
    if (g + m < glyphs.size() && !is_white(glyphs[g + m].code_point)) {
        return std::nullopt;
    }
    return m;
}

struct Composer {
    const LayoutModel& model;
    const BlockFrame& frame;
    MeasurementCache* cache = nullptr; // own_cache unless the caller keeps one
    MeasurementCache own_cache{};
    // Each glyph's advance when the caller measured them already, else empty.
    std::span<const float> known_advances{};
    std::vector<Range> ranges{};
    std::vector<ParagraphGeometry> geometry{};
    std::vector<LineSpan> spans{};

    Measurement measure(std::size_t glyph) {
        return measure_glyph_cached(
            MeasureContext{model.glyphs, model.styles, cache != nullptr ? cache : &own_cache},
            glyph);
    }

    float advance(std::size_t glyph) {
        return glyph < known_advances.size() ? known_advances[glyph] : measure(glyph).advance;
    }

    // Paragraphs, their geometry and the line spans of each.
    void break_lines() {
        ranges = split_glyphs_into_paragraphs(model.glyphs);
        build_geometry();
        for (std::size_t k = 0; k < model.paragraphs.size() && k < ranges.size(); ++k) {
            break_paragraph(k);
        }
    }

    void build_geometry() {
        const auto labels = list_labels(model.paragraphs);
        for (std::size_t i = 0; i < model.paragraphs.size(); ++i) {
            const ParagraphFormat& format = model.paragraphs[i];
            ParagraphGeometry g;
            g.right_edge = frame.width - format.right_indent;
            if (labels[i]) {
                const Range range =
                    i < ranges.size() ? ranges[i] : Range{model.glyphs.size(), model.glyphs.size()};
                if (format.label_style && *format.label_style < model.styles.size()) {
                    g.label_style = *format.label_style;
                } else if (range.start < range.end) {
                    g.label_style = model.glyphs[range.start].style;
                } else {
                    g.label_style = style_near(model, range.start);
                }
                const TextStyle& style = model.styles[g.label_style];
                const float e = style_metrics(style).effective_size;
                const float step = 1.5f * e;
                g.label = labels[i];
                g.label_x = format.left_indent +
                            step * static_cast<float>(std::min<std::uint8_t>(format.list_level, 8));
                for (const char32_t c : fonts::utf8_characters(*g.label)) {
                    g.label_advances.push_back(measure_char_advance(style, c).advance);
                    g.label_width += g.label_advances.back();
                }
                g.other_x = g.label_x + step;
                const float after_label = g.label_x + g.label_width + 0.35f * e;
                g.first_x = after_label > g.label_x + step ? after_label : g.label_x + step;
            } else {
                g.first_x =
                    format.left_indent + format.first_line_indent.value_or(frame.first_line_indent);
                g.other_x = format.left_indent;
            }
            geometry.push_back(std::move(g));
        }
    }

    std::size_t emergency_end(
        const std::vector<char32_t>& chars,
        const std::vector<float>& prefix,
        std::size_t cur,
        float available) {
        auto cluster_end = [&](std::size_t from) {
            std::size_t i = from + 1;
            while (i < chars.size() && (extends_cluster(chars[i]) || chars[i - 1] == 0x200D)) {
                ++i;
            }
            return i;
        };
        std::size_t end = cluster_end(cur);
        while (end < chars.size()) {
            const std::size_t next = cluster_end(end);
            if (prefix[next] - prefix[cur] <= available || trimmable(chars[end])) {
                end = next;
                continue;
            }
            break;
        }
        return end;
    }

    void break_paragraph(std::size_t k) {
        const Range range = ranges[k];
        const std::size_t s = range.start;
        const std::size_t n = range.end - range.start;
        if (n == 0) {
            spans.push_back({s, s, k, true, true, false, false});
            return;
        }
        std::vector<char32_t> chars;
        std::vector<float> prefix{0};
        for (std::size_t j = 0; j < n; ++j) {
            chars.push_back(model.glyphs[s + j].code_point);
            prefix.push_back(prefix.back() + advance(s + j));
        }
        const std::vector<Opportunity> opportunities = break_opportunities(chars);
        const float tolerance = std::fabs(frame.width) * 0.002f + 0.05f;
        const ParagraphGeometry& g = geometry[k];
        std::size_t cur = 0;
        bool first = true;
        while (cur < n) {
            const float x0 = first ? g.first_x : g.other_x;
            const float available = g.right_edge - x0 + tolerance;
            std::size_t o = 0;
            while (o < opportunities.size() && opportunities[o].index <= cur) {
                ++o;
            }
            std::optional<std::size_t> line_end;
            bool forced = false;
            bool from_source = false;
            if (frame.alignment == 3) {
                if (const auto m = hint_length(model.glyphs, s + cur)) {
                    const std::size_t target = s + cur + *m - s;
                    for (std::size_t q = o; q < opportunities.size(); ++q) {
                        if (opportunities[q].index < target) {
                            continue;
                        }
                        bool blank = true;
                        for (std::size_t i = target; i < opportunities[q].index && blank; ++i) {
                            blank = trimmable(chars[i]);
                        }
                        if (blank && opportunities[q].index > cur) {
                            line_end = opportunities[q].index;
                            from_source = true;
                            forced = opportunities[q].mandatory && opportunities[q].index < n;
                        }
                        break;
                    }
                }
            }
            if (!line_end) {
                std::optional<std::size_t> last_fit;
                bool overflowed = false;
                for (; o < opportunities.size(); ++o) {
                    std::size_t end = opportunities[o].index;
                    while (end > cur && trimmable(chars[end - 1])) {
                        --end;
                    }
                    float h = 0;
                    if (end < n && end > 0 && chars[end - 1] == U'\u00AD') {
                        const TextStyle& style = model.styles[model.glyphs[s + end - 1].style];
                        h = hyphen_advance(style, hyphen_for(style));
                    }
                    const float w = h + prefix[end] - prefix[cur];
                    if (w > available) {
                        overflowed = true;
                        break;
                    }
                    if (opportunities[o].mandatory) {
                        line_end = opportunities[o].index;
                        forced = opportunities[o].index < n;
                        break;
                    }
                    last_fit = opportunities[o].index;
                }
                if (!line_end) {
                    line_end = overflowed && last_fit
                                   ? *last_fit
                                   : emergency_end(chars, prefix, cur, available);
                }
            }
            spans.push_back(
                {s + cur, s + *line_end, k, first, *line_end >= n, forced, from_source});
            cur = *line_end;
            first = false;
        }
    }

    LineMetrics metrics_of(const LineSpan& span) const {
        LineMetrics m;
        for (std::size_t i = span.first; i < span.end && i < model.glyphs.size(); ++i) {
            const TextStyle& style = model.styles[model.glyphs[i].style];
            const StyleMetrics sm = style_metrics(style);
            const auto [af, df] = strict_factors(style);
            m.size = std::max(m.size, sm.effective_size);
            m.ascent = std::max(m.ascent, sm.rise_offset + sm.effective_size * af);
            m.descent = std::min(m.descent, sm.rise_offset + sm.effective_size * df);
        }
        return m;
    }

    std::array<float, 2> to_page(float x, float y) const {
        return {
            frame.origin[0] + x * frame.x_axis[0] + y * frame.y_axis[0],
            frame.origin[1] + x * frame.x_axis[1] + y * frame.y_axis[1]};
    }

    LayoutToPage mapping() const { return LayoutToPage{frame.origin, frame.x_axis, frame.y_axis}; }

    float default_advance() const {
        if (frame.line_spacing > 0) {
            return frame.line_spacing;
        }
        float largest = 0;
        for (const TextStyle& style : model.styles) {
            largest = std::max(largest, style_metrics(style).effective_size);
        }
        return largest > 0 ? 1.2f * largest : 12.0f;
    }

    std::optional<float> hint_leading(const LineSpan& span) const {
        if (!hint_length(model.glyphs, span.first)) {
            return std::nullopt;
        }
        const SourceLineHint& hint = *model.glyphs[span.first].source_line_hint;
        return hint.has_leading_factor ? std::optional<float>(hint.leading_factor) : std::nullopt;
    }

    void place_runs(
        ComposedLine& line,
        const LineSpan& span,
        std::size_t visible,
        float extra,
        bool justified,
        Bounds& bounds) {
        float x = line.x;
        std::vector<std::vector<Measurement>> run_measures;
        for (std::size_t i = span.first; i < span.end; ++i) {
            const LayoutGlyph& glyph = model.glyphs[i];
            if (glyph.code_point == 10 || glyph.code_point == U'\u2028') {
                continue;
            }
            const Measurement m = measure(i);
            float advance = m.advance;
            if (glyph.code_point == U' ' && i - span.first < visible) {
                advance += extra;
            }
            std::string text;
            support::append_utf8(
                text,
                font_mapping::is_scalar_value(glyph.code_point) ? glyph.code_point : U'\uFFFD');
            if (!line.runs.empty() && line.runs.back().style == glyph.style &&
                line.runs.back().end_glyph == i) {
                ComposedRun& run = line.runs.back();
                run.text += text;
                run.advances.push_back(advance);
                run.width += advance;
                run.end_glyph = i + 1;
                run_measures.back().push_back(m);
            } else {
                ComposedRun run;
                run.text = text;
                run.advances = {advance};
                run.style = glyph.style;
                run.first_glyph = i;
                run.end_glyph = i + 1;
                run.page_origin = to_page(x, line.baseline);
                run.x = x;
                run.width = advance;
                line.runs.push_back(std::move(run));
                run_measures.push_back({m});
            }
            x += advance;
        }
        for (std::size_t r = 0; r < line.runs.size(); ++r) {
            ComposedRun& run = line.runs[r];
            const TextStyle& style = model.styles[run.style];
            const float f = run_measures[r].front().horizontal_factor;
            const bool any_word_space = std::ranges::any_of(
                run_measures[r], [](const Measurement& m) { return m.takes_word_spacing; });
            run.word_spacing = justified && std::fabs(f) > 1e-6f && any_word_space
                                   ? style.word_spacing + extra / f
                                   : style.word_spacing;
            if (justified && extra != 0) {
                std::size_t position = 0;
                for (std::size_t i = run.first_glyph; i < run.end_glyph; ++i) {
                    const LayoutGlyph& glyph = model.glyphs[i];
                    if (glyph.code_point == 10 || glyph.code_point == U'\u2028') {
                        continue;
                    }
                    const Measurement& m = run_measures[r][position];
                    ++position;
                    const float scale = m.horizontal_factor * style.font_size;
                    if (glyph.code_point == U' ' && i - span.first < visible &&
                        !m.takes_word_spacing && std::fabs(scale) >= 1e-6f) {
                        run.adjustments.emplace_back(position, -1000.0f * extra / scale);
                    }
                }
            }
            extend_bounds_with_span(
                bounds, mapping(), style, run.x, run.x + run.width, line.baseline);
        }
    }

    ComposedBlock compose() {
        ComposedBlock block;
        block.max_height = frame.max_height;
        block.origin = frame.origin;
        block.x_axis = frame.x_axis;
        block.y_axis = frame.y_axis;
        const float inf = std::numeric_limits<float>::infinity();
        block.bounds = Bounds{inf, inf, -inf, -inf};
        break_lines();
        std::vector<LineMetrics> metrics;
        for (const LineSpan& span : spans) {
            metrics.push_back(metrics_of(span));
        }
        const float delta = default_advance();
        const bool reference = frame.reference_size > 0 && delta > 0;
        const float threshold = frame.reference_size * 1.001f;
        float y = model.paragraphs.empty() ? 0 : -model.paragraphs.front().space_before;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const LineSpan& span = spans[k];
            LineMetrics own = metrics[k];
            if (!(own.size > 0)) {
                const TextStyle& style = model.styles.empty()
                                             ? TextStyle{}
                                             : model.styles[style_near(model, span.first)];
                const StyleMetrics sm = style_metrics(style);
                const auto [af, df] = strict_factors(style);
                own = {
                    sm.effective_size,
                    sm.rise_offset + sm.effective_size * af,
                    sm.rise_offset + sm.effective_size * df};
            }
            if (k == 0) {
                block.top = own.ascent;
            } else {
                const ParagraphFormat& format = model.paragraphs[span.paragraph];
                if (span.first_of_paragraph) {
                    const std::size_t previous = spans[k - 1].paragraph;
                    y -=
                        (previous < model.paragraphs.size() ? model.paragraphs[previous].space_after
                                                            : 0) +
                        format.space_before;
                }
                float advance = delta;
                if (format.line_spacing_kind == 1) {
                    advance = format.line_spacing * 1.2f * own.size;
                } else if (format.line_spacing_kind != 0) {
                    advance = format.line_spacing;
                } else {
                    if (reference && std::max(metrics[k - 1].size, metrics[k].size) > threshold) {
                        const float needed = metrics[k].ascent - metrics[k - 1].descent;
                        if (!std::isnan(needed)) {
                            advance = std::max(delta, needed);
                        }
                    }
                    const auto factor = hint_leading(span);
                    if (factor && advance == delta && !span.first_of_paragraph &&
                        span.from_source) {
                        advance = *factor * delta;
                    }
                }
                y -= advance;
            }
            ComposedLine line = line_content(span, own, y, block.bounds);
            block.bottom = k == 0 ? y + own.descent : std::min(block.bottom, y + own.descent);
            block.lines.push_back(std::move(line));
        }
        if (frame.max_height && block.top - *frame.max_height - 0.01f > block.bottom) {
            block.overflow = true;
        }
        if (block.lines.empty()) {
            block.top = 0;
            block.bottom = 0;
        }
        return block;
    }

    ComposedLine
    line_content(const LineSpan& span, const LineMetrics&, float baseline, Bounds& bounds) {
        const ParagraphGeometry& g = geometry[span.paragraph];
        ComposedLine line;
        line.first_glyph = span.first;
        line.end_glyph = span.end;
        line.paragraph = span.paragraph;
        line.baseline = baseline;
        line.first_of_paragraph = span.first_of_paragraph;
        line.last_of_paragraph = span.last_of_paragraph;
        std::size_t visible = 0;
        for (std::size_t i = span.first; i < span.end; ++i) {
            if (!trimmable(model.glyphs[i].code_point)) {
                visible = i - span.first + 1;
            }
        }
        float content = 0;
        std::size_t spaces = 0;
        for (std::size_t i = span.first; i < span.first + visible; ++i) {
            content += measure(i).advance;
            spaces += model.glyphs[i].code_point == U' ' ? 1 : 0;
        }
        std::optional<std::string> hyphen;
        float h = 0;
        std::size_t hyphen_glyph = span.end;
        for (std::size_t i = span.end; i > span.first; --i) {
            const char32_t c = model.glyphs[i - 1].code_point;
            if (trimmable(c) || c == 10 || c == U'\u2028') {
                continue;
            }
            if (c == U'\u00AD' && !span.last_of_paragraph) {
                hyphen_glyph = i - 1;
                const TextStyle& style = model.styles[model.glyphs[hyphen_glyph].style];
                hyphen = hyphen_for(style);
                h = hyphen_advance(style, hyphen);
            }
            break;
        }
        const float x0 = span.first_of_paragraph ? g.first_x : g.other_x;
        const float available = g.right_edge - x0;
        const bool justified =
            frame.alignment == 3 && !span.last_of_paragraph && spaces > 0 && !span.forced;
        float extra = 0;
        if (justified) {
            extra = (available - content - h) / static_cast<float>(spaces);
            if (span.from_source && hint_length(model.glyphs, span.first)) {
                const auto& ws = model.glyphs[span.first].source_line_hint->word_spacing;
                const float size = metrics_of(span).size;
                if (ws && static_cast<float>(spaces) * std::fabs(*ws - extra) <= 0.1f * size) {
                    extra = *ws;
                }
            }
            content += static_cast<float>(spaces) * extra;
        }
        line.width = content + h;
        line.justify_extra = extra;
        const float offset = frame.alignment == 1   ? (available - line.width) * 0.5f
                             : frame.alignment == 2 ? available - line.width
                                                    : 0.0f;
        line.x = x0 + offset;
        line.page_origin = to_page(line.x, baseline);
        place_runs(line, span, visible, extra, justified, bounds);
        if (span.first_of_paragraph && g.label) {
            const TextStyle& style = model.styles[g.label_style];
            extend_bounds_with_span(
                bounds, mapping(), style, g.label_x, g.label_x + g.label_width, baseline);
            ComposedRun label;
            label.text = *g.label;
            label.advances = g.label_advances;
            label.style = g.label_style;
            label.first_glyph = label.end_glyph = span.first;
            label.page_origin = to_page(g.label_x, baseline);
            label.x = g.label_x;
            label.width = g.label_width;
            label.word_spacing = style.word_spacing;
            line.label = std::move(label);
        }
        if (hyphen) {
            const TextStyle& style = model.styles[model.glyphs[hyphen_glyph].style];
            const float x = line.x + content;
            extend_bounds_with_span(bounds, mapping(), style, x, x + h, baseline);
            ComposedRun run;
            run.text = *hyphen;
            run.advances = {h};
            run.style = model.glyphs[hyphen_glyph].style;
            run.first_glyph = run.end_glyph = span.end;
            run.page_origin = to_page(x, baseline);
            run.x = x;
            run.width = h;
            run.word_spacing = style.word_spacing;
            line.hyphen = std::move(run);
        }
        if (line.runs.empty() && !line.label) {
            const std::uint64_t s =
                model.glyphs.empty()
                    ? 0
                    : model.glyphs[std::min(span.first, model.glyphs.size() - 1)].style;
            const TextStyle fallback{};
            const TextStyle& style = s < model.styles.size() ? model.styles[s] : fallback;
            extend_bounds_with_span(bounds, mapping(), style, line.x, line.x, baseline);
        }
        return line;
    }
};

} // namespace

std::string list_label(std::uint8_t list_kind, std::uint8_t level, std::uint32_t counter) {
    const std::size_t l = std::min<std::size_t>(level, 8) % 3;
    if (list_kind == 1) {
        std::string text = l == 0           ? std::to_string(counter)
                           : l == 1         ? letters(counter)
                           : counter < 4000 ? roman(counter)
                                            : std::to_string(counter);
        return text + ".";
    }
    return l == 0 ? "\xE2\x80\xA2" : l == 1 ? "\xE2\x97\xA6" : "\xE2\x96\xAA";
}

ComposedBlock compose_paragraph_lines(const LayoutModel& model, const BlockFrame& frame) {
    Composer composer{model, frame};
    return composer.compose();
}

std::vector<LineRange> compose_line_ranges(
    const LayoutModel& model,
    const BlockFrame& frame,
    MeasurementCache* cache,
    std::span<const float> advances) {
    Composer composer{model, frame, cache};
    if (advances.size() == model.glyphs.size()) {
        composer.known_advances = advances;
    }
    composer.break_lines();
    std::vector<LineRange> out;
    out.reserve(composer.spans.size());
    for (const LineSpan& span : composer.spans) {
        out.push_back({span.first, span.end});
    }
    return out;
}

TextStyle clone_text_style(const TextStyle& style) {
    return style;
}

StyleTable clone_text_styles(const StyleTable& styles) {
    StyleTable out;
    out.reserve(styles.size());
    for (const TextStyle& style : styles) {
        out.push_back(clone_text_style(style));
    }
    return out;
}

LayoutModel clone_layout_model(const LayoutModel& model) {
    return LayoutModel{model.glyphs, clone_text_styles(model.styles), model.paragraphs};
}

std::pair<ComposedBlock, LayoutModel>
compose_at_scale(const LayoutModel& model, const BlockFrame& frame, float scale) {
    LayoutModel copy = clone_layout_model(model);
    for (TextStyle& style : copy.styles) {
        for (float& m : style.matrix) {
            m *= scale;
        }
        if (style.outline_thickness) {
            *style.outline_thickness *= scale;
        }
    }
    for (LayoutGlyph& glyph : copy.glyphs) {
        if (glyph.source_advance) {
            *glyph.source_advance *= scale;
        }
    }
    for (ParagraphFormat& format : copy.paragraphs) {
        if (format.line_spacing_kind == 2) {
            format.line_spacing *= scale;
        }
    }
    ComposedBlock block = compose_paragraph_lines(copy, frame);
    return {std::move(block), std::move(copy)};
}

bool fits_at_scale(const LayoutModel& model, const BlockFrame& frame, float scale) {
    return !compose_at_scale(model, frame, scale).first.overflow;
}

} // namespace quorvane::core::text_edit::layout
