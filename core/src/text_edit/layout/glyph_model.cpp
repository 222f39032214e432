#include "core/src/text_edit/layout/glyph_model.hpp"

#include "core/src/convert/line_breaks.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quorvane::core::text_edit::layout {

namespace {

bool is_combining(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            return false; // no ASCII character is a mark
        }
        const char32_t ch = support::next_code_point(text, pos);
        if ((U_GET_GC_MASK(static_cast<UChar32>(ch)) & U_GC_M_MASK) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<float> outline_thickness(const InterpretedRun& run) {
    const auto& [a, b, c, d] = run.matrix;
    const float s = std::sqrt(std::fabs(a * d - b * c));
    const std::uint8_t mode = run.style.render_mode;
    if ((mode == 1 || mode == 2 || mode == 5 || mode == 6) && std::fabs(s - 1.0F) > 0.0001F) {
        return run.style.line_width * s;
    }
    return std::nullopt;
}

std::array<float, 4> mapped_axes(const InterpretedRun& run) {
    const auto& [a, b, c, d] = run.matrix;
    const auto& u = run.advance_vector;
    const auto& w = run.up_vector;
    return {u[0] * a + u[1] * c, u[0] * b + u[1] * d, w[0] * a + w[1] * c, w[0] * b + w[1] * d};
}

// The run's style with the editor's attributes neutral.
TextStyle plain_style(const InterpretedRun& run) {
    TextStyle style = run.style;
    style.highlight.reset();
    style.space_extra = 0;
    style.underline = false;
    style.strike_out = false;
    style.synthetic_bold = false;
    style.synthetic_italic = false;
    style.substitute_font = false;
    style.script = 0;
    style.outline_thickness = outline_thickness(run);
    style.matrix = mapped_axes(run);
    return style;
}

struct ReadPair {
    std::size_t run = 0;
    std::size_t glyph = 0;
};

const InterpretedGlyph* readable(std::span<const InterpretedRun> runs, const ReadPair& pair) {
    const InterpretedRun& run = runs[pair.run];
    return pair.glyph < run.glyphs.size() ? &run.glyphs[pair.glyph] : nullptr;
}

std::string_view glyph_text(const InterpretedGlyph& glyph) {
    if (glyph.replacement && !glyph.replacement->text.empty()) {
        return glyph.replacement->text;
    }
    return glyph.text;
}

struct Builder {
    std::span<const BlockLine> lines;
    std::span<const InterpretedRun> runs;
    bool restore = false;
    RunAxes axes{};
    GlyphModel out{};
    std::set<std::uint64_t> emitted{};
};

enum class LineState : std::uint8_t { Empty, AfterBlank, AfterVisible };

float source_advance_own(
    const Builder& b,
    std::span<const ReadPair> sequence,
    std::size_t at,
    const InterpretedGlyph& glyph,
    float p,
    float e) {
    const float adv = glyph.advance;
    if (adv <= 0 || text_is_blank(glyph.text)) {
        return adv;
    }
    for (std::size_t i = at + 1; i < sequence.size(); ++i) {
        const InterpretedGlyph* next = readable(b.runs, sequence[i]);
        if (next == nullptr || is_combining(glyph_text(*next))) {
            continue;
        }
        const float d = dot(next->position, b.axes.x) - p;
        return (0.5F * adv <= d && d <= adv + 0.1F * e) ? d : adv;
    }
    return adv;
}

float source_advance_replacement(
    const Builder& b, std::span<const ReadPair> sequence, std::uint64_t number, float e) {
    std::optional<float> s;
    float far = -std::numeric_limits<float>::infinity();
    std::size_t last = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const InterpretedGlyph* glyph = readable(b.runs, sequence[i]);
        if (glyph == nullptr || !glyph->replacement || glyph->replacement->sequence != number) {
            continue;
        }
        const float p = dot(glyph->position, b.axes.x);
        if (!s) {
            s = p;
        }
        far = std::max(far, p + glyph->advance);
        last = i;
    }
    if (!s) {
        return 0;
    }
    const float w = std::max(*s, far) - *s;
    std::optional<float> n;
    for (std::size_t i = last + 1; i < sequence.size(); ++i) {
        const InterpretedGlyph* glyph = readable(b.runs, sequence[i]);
        if (glyph == nullptr) {
            break;
        }
        if (glyph->replacement && glyph->replacement->sequence == number) {
            continue;
        }
        n = dot(glyph->position, b.axes.x) - *s;
        break;
    }
    if (!n) {
        return w;
    }
    if (0 < w && w < *n && *n <= w + 0.1F * e) {
        return *n;
    }
    if (*n > -std::fabs(w)) {
        return std::min(std::max(w, 0.0F), std::max(*n, 0.0F));
    }
    return w;
}

void push_glyph(LayoutModel& model, std::optional<std::uint64_t> line, ReadPair pair,
                std::optional<float> advance, std::uint64_t style, char32_t code_point) {
    LayoutGlyph glyph;
    glyph.source_line = line;
    glyph.source_run = pair.run;
    glyph.source_glyph = pair.glyph;
    glyph.source_advance = advance;
    glyph.style = style;
    glyph.code_point = code_point;
    model.glyphs.push_back(glyph);
}

char32_t cleaned_code_point(char32_t ch) {
    if (ch == U'\t') {
        return ch;
    }
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029) {
        return U' ';
    }
    return ch;
}

void read_line(Builder& b, std::size_t line_index) {
    const BlockLine& line = b.lines[line_index];
    LayoutModel& model = b.out.model;
    std::vector<ReadPair> sequence;
    for (const BlockSegment& segment : line.segments) {
        if (segment.run >= b.runs.size() || (b.restore && b.runs[segment.run].list_label)) {
            continue;
        }
        for (std::uint64_t g = segment.first_glyph; g < segment.end_glyph; ++g) {
            sequence.push_back(ReadPair{segment.run, g});
        }
    }
    const float baseline = dot(line.origin, b.axes.y);
    LineState state = LineState::Empty;
    float running_end = 0;
    float previous_size = 0;
    std::size_t at = 0;
    for (const BlockSegment& segment : line.segments) {
        if (segment.run >= b.runs.size() || (b.restore && b.runs[segment.run].list_label)) {
            continue;
        }
        const InterpretedRun& run = b.runs[segment.run];
        const std::optional<RunAxes> axes = run_axes(run);
        const std::size_t count = segment.end_glyph > segment.first_glyph
                                      ? segment.end_glyph - segment.first_glyph
                                      : 0;
        if (!axes) {
            at += count;
            continue;
        }
        const float k = axes->k;
        const float e = run_effective_size(run, *axes);
        const bool font_bold = run.style.font && run.style.font->info().bold;
        const TextStyle base = plain_style(run);
        struct SegmentStyle {
            float rise = 0;
            bool bold = false;
            std::uint64_t index = 0;
        };
        std::optional<SegmentStyle> last_style;
        for (std::uint64_t g = segment.first_glyph; g < segment.end_glyph; ++g, ++at) {
            if (g >= run.glyphs.size()) {
                continue;
            }
            const InterpretedGlyph& glyph = run.glyphs[g];
            const bool replaced = glyph.replacement && !glyph.replacement->text.empty();
            if (replaced) {
                if (!b.emitted.insert(glyph.replacement->sequence).second) {
                    continue;
                }
            }
            const std::string_view text = glyph_text(glyph);
            const float lift = dot(glyph.position, b.axes.y) - baseline;
            const float rise = std::fabs(lift) >= 0.001F ? lift / std::fabs(k) : 0.0F;
            const bool synthetic_bold =
                !font_bold && std::any_of(
                                  line.overprint_segments.begin(),
                                  line.overprint_segments.end(),
                                  [&](const OverprintSegment& overprint) {
                                      return overprint.repeated_run == segment.run &&
                                             overprint.first_glyph <= g && g < overprint.end_glyph;
                                  });
            // The glyphs of a segment nearly always share one style: intern
            // it again only when the rise or the overprint changes.
            if (!last_style || last_style->rise != rise || last_style->bold != synthetic_bold) {
                TextStyle style = base;
                style.rise = rise;
                style.synthetic_bold = synthetic_bold;
                last_style = SegmentStyle{rise, synthetic_bold, intern_text_style(model.styles, std::move(style))};
            }
            const std::uint64_t style_index = last_style->index;
            const float p = dot(glyph.position, b.axes.x);
            const float advance =
                replaced ? source_advance_replacement(b, sequence, glyph.replacement->sequence, e)
                         : source_advance_own(b, sequence, at, glyph, p, e);
            const bool combining = is_combining(text);
            const bool blank = text_is_blank(text);
            if (!combining && state == LineState::AfterVisible && !blank &&
                p - running_end > 0.15F * std::max(previous_size, e)) {
                push_glyph(model, std::nullopt, {}, std::nullopt, model.glyphs.back().style, U' ');
            }
            const ReadPair pair{segment.run, g};
            if (text.empty()) {
                push_glyph(model, line_index, pair, advance, style_index, U'\uFFFD');
            } else {
                bool first = true;
                std::size_t pos = 0;
                while (pos < text.size()) {
                    const char32_t ch = cleaned_code_point(support::next_code_point(text, pos));
                    push_glyph(model, line_index, pair, first ? advance : 0.0F, style_index, ch);
                    first = false;
                }
            }
            running_end = (combining && state != LineState::Empty)
                              ? std::max(running_end, p + advance)
                              : p + advance;
            state = blank ? LineState::AfterBlank : LineState::AfterVisible;
            previous_size = e;
        }
    }
}

void drop_hyphen_after_soft_hyphen(LayoutModel& model, std::uint64_t line_start) {
    const std::size_t n = model.glyphs.size();
    if (n < line_start + 2) {
        return;
    }
    const LayoutGlyph& last = model.glyphs[n - 1];
    if (last.source_line && (last.code_point == U'-' || last.code_point == 0x2010) &&
        model.glyphs[n - 2].code_point == 0xAD) {
        model.glyphs.pop_back();
    }
}

void append_paragraph_break(LayoutModel& model) {
    const std::uint64_t last_style = model.glyphs.empty() ? 0 : model.glyphs.back().style;
    const std::uint64_t style =
        std::min<std::uint64_t>(last_style, model.styles.empty() ? 0 : model.styles.size() - 1);
    push_glyph(model, std::nullopt, {}, std::nullopt, style, U'\n');
    insert_paragraph_copies(model, model.paragraphs.size() - 1, 1);
}

} // namespace

void ensure_default_style(
    LayoutModel& model, std::span<const BlockLine> lines, std::span<const InterpretedRun> runs) {
    if (!model.styles.empty()) {
        return;
    }
    const InterpretedRun* chosen = nullptr;
    for (const bool skip_labels : {true, false}) {
        for (const BlockLine& line : lines) {
            for (const BlockSegment& segment : line.segments) {
                if (chosen == nullptr && segment.run < runs.size() &&
                    !(skip_labels && runs[segment.run].list_label)) {
                    chosen = &runs[segment.run];
                }
            }
        }
    }
    if (chosen != nullptr) {
        TextStyle style = plain_style(*chosen);
        (void)intern_text_style(model.styles, std::move(style));
    }
}

void append_joining_space(
    LayoutModel& model, std::span<const InterpretedRun> runs, std::span<const BlockSegment> segments) {
    if (model.glyphs.empty()) {
        return;
    }
    const char32_t e = model.glyphs.back().code_point;
    std::optional<char32_t> d;
    for (const BlockSegment& segment : segments) {
        if (d || segment.run >= runs.size() || segment.first_glyph > segment.end_glyph ||
            segment.end_glyph > runs[segment.run].glyphs.size()) {
            continue;
        }
        for (std::uint64_t g = segment.first_glyph; g < segment.end_glyph && !d; ++g) {
            d = fonts::first_character(runs[segment.run].glyphs[g].text);
        }
    }
    if (fonts::is_white_space_char(e) || e == U'-' || e == 0xAD || e == 0x2010 ||
        (d && convert::joins_without_space(e, *d))) {
        return;
    }
    push_glyph(model, std::nullopt, {}, std::nullopt, model.glyphs.back().style, U' ');
}

std::optional<GlyphModel> build_glyph_model(
    std::span<const BlockLine> lines,
    std::span<const InterpretedRun> runs,
    bool restore,
    std::uint64_t paragraph_count) {
    if (lines.empty() || lines.front().segments.empty() ||
        lines.front().segments.front().run >= runs.size()) {
        return std::nullopt;
    }
    const std::optional<RunAxes> axes = run_axes(runs[lines.front().segments.front().run]);
    if (!axes) {
        return std::nullopt;
    }
    Builder b{lines, runs, restore, *axes, {}, {}};
    LayoutModel& model = b.out.model;
    model.paragraphs.push_back(ParagraphFormat{});
    std::size_t expected = 0; // glyphs plus a joining space per line, ligatures aside
    for (const BlockLine& line : lines) {
        for (const BlockSegment& segment : line.segments) {
            expected += segment.end_glyph > segment.first_glyph ? segment.end_glyph - segment.first_glyph : 0;
        }
        ++expected;
    }
    model.glyphs.reserve(expected + expected / 8);
    std::uint64_t current = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const BlockLine& line = lines[l];
        if (restore) {
            if (line.segments.empty() || line.segments.front().run >= runs.size()) {
                return std::nullopt;
            }
            const std::optional<std::uint64_t> p = runs[line.segments.front().run].paragraph_index;
            if (!p || *p >= paragraph_count || *p < current) {
                return std::nullopt;
            }
            if (l > 0 && *p == current) {
                append_joining_space(model, runs, line.segments);
            }
            while (current < *p) {
                ensure_default_style(model, lines, runs);
                append_paragraph_break(model);
                ++current;
            }
        } else if (l > 0 && !line.segments.empty()) {
            append_joining_space(model, runs, line.segments);
        }
        const std::uint64_t start = model.glyphs.size();
        b.out.line_starts.push_back(start);
        read_line(b, l);
        drop_hyphen_after_soft_hyphen(model, start);
    }
    if (restore) {
        ensure_default_style(model, lines, runs);
        while (current + 1 < paragraph_count) {
            ++current;
            append_paragraph_break(model);
        }
    }
    if (model.styles.empty()) {
        return std::nullopt;
    }
    return std::move(b.out);
}

} // namespace quorvane::core::text_edit::layout
