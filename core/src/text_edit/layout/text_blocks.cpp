#include "core/src/text_edit/layout/text_blocks.hpp"

#include "core/src/text_edit/layout/run_lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace quorvane::core::text_edit::layout {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct LineTraits {
    std::optional<std::uint64_t> block_id{};
    std::optional<std::string> list_marker{};
    std::optional<std::string> font_name{};
    float first_word_width = 0;
};

struct OpenBlock {
    std::vector<std::size_t> lines{};
    std::optional<float> line_spacing{};
    std::optional<std::string> font_name{};
    float start_min = infinity;
    float start_max = -infinity;
    float end_min = infinity;
    float end_max = -infinity;
    float centre_min = infinity;
    float centre_max = -infinity;
    float extent_start = infinity;
    float extent_end = -infinity;
    float inner_end_min = infinity;
    bool closed = false;
};

float centre(const RunLine& line) { return (line.start + line.end) / 2.0F; }

void widen(float& low, float& high, float value) {
    if (std::isnan(value)) {
        return;
    }
    low = std::min(low, value);
    high = std::max(high, value);
}

std::optional<std::uint64_t>
line_block_id(const RunLine& line, std::span<const InterpretedRun> runs) {
    std::optional<std::uint64_t> id;
    for (const RunLineSegment& segment : line.segments) {
        if (!segment.extent) {
            continue;
        }
        const std::optional<std::uint64_t>& run_id = runs[segment.run].block_id;
        if (!run_id || (id && *id != *run_id)) {
            return std::nullopt;
        }
        id = run_id;
    }
    return id;
}

std::optional<std::string>
line_font_name(const RunLine& line, std::span<const InterpretedRun> runs) {
    std::optional<std::string> name;
    for (const RunLineSegment& segment : line.segments) {
        if (!segment.extent) {
            continue;
        }
        const auto& font = runs[segment.run].style.font;
        const std::string own = font ? std::string(font->name()) : std::string();
        if (!name) {
            name = own;
        } else if (*name != own) {
            return std::nullopt;
        }
    }
    return name;
}

float first_word_width(const RunLine& line, std::span<const InterpretedRun> runs) {
    bool started = false;
    float word_start = 0;
    float word_end = 0;
    for (const RunLineSegment& segment : line.segments) {
        const InterpretedRun& run = runs[segment.run];
        const std::size_t end = std::min<std::size_t>(segment.end_glyph, run.glyphs.size());
        for (std::size_t g = segment.first_glyph; g < end; ++g) {
            const InterpretedGlyph& glyph = run.glyphs[g];
            const float p = dot(
                {glyph.position[0] - line.origin[0], glyph.position[1] - line.origin[1]}, line.x);
            const bool blank = text_is_blank(glyph.text);
            if (!started) {
                if (blank) {
                    continue;
                }
                started = true;
                word_start = p;
                word_end = p + glyph.advance;
                continue;
            }
            if (blank || p > word_end + 0.15F * line.size) {
                return std::max(0.0F, word_end - word_start);
            }
            word_end = std::max(word_end, p + glyph.advance);
        }
    }
    return started ? std::max(0.0F, word_end - word_start) : 0.0F;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x80;
    });
}

struct Grouping {
    std::span<const InterpretedRun> runs;
    std::span<const RunLine> lines;
    std::span<const LineTraits> traits;
    LineGroups groups;
    std::vector<std::size_t> block_of_line; // the block each placed line went to
    std::vector<OpenBlock> blocks;
};

// The alignment test and the end-of-paragraph test of a block of two or more lines.
bool aligns_and_continues(const OpenBlock& block, const RunLine& last, const RunLine& c, float t, float s) {
    const bool starts = std::max(block.start_max, c.start) - std::min(block.start_min, c.start) <= t;
    const bool ends = std::max(block.end_max, c.end) - std::min(block.end_min, c.end) <= t;
    const bool centres =
        std::max(block.centre_max, centre(c)) - std::min(block.centre_min, centre(c)) <= t;
    if (!starts && !ends && !centres) {
        return false;
    }
    if (block.lines.size() > 3 && block.extent_end - t <= block.inner_end_min &&
        last.end < block.extent_end - s) {
        return false;
    }
    return true;
}

bool marker_test(const Grouping& g, const OpenBlock& block, std::size_t current, float t, float s) {
    const RunLine& c = g.lines[current];
    const RunLine& last = g.lines[block.lines.back()];
    const RunLine& first = g.lines[block.lines.front()];
    const LineTraits& traits = g.traits[current];
    if (!traits.list_marker) {
        if (block.lines.size() == 1) {
            return !(std::fabs(centre(last) - centre(c)) > t && std::fabs(last.end - c.end) > t &&
                     c.start > last.start + 0.8F * s && !g.traits[block.lines.back()].list_marker);
        }
        return aligns_and_continues(block, last, c, t, s);
    }
    if (!is_ascii(*traits.list_marker) || block.lines.size() < 2 ||
        last.end < block.extent_end - 2.0F * s) {
        return false;
    }
    if (g.traits[block.lines.front()].list_marker && std::fabs(first.start - c.start) <= t) {
        return false;
    }
    return aligns_and_continues(block, last, c, t, s);
}

bool group_test(const Grouping& g, const OpenBlock& block, std::size_t current) {
    if (g.groups.empty()) {
        return true;
    }
    const RunLine& c = g.lines[current];
    const RunLine& last = g.lines[block.lines.back()];
    if (g.groups.at(c.group).size() < 2 || g.groups.at(last.group).size() < 2) {
        return true;
    }
    const std::optional<float> a = next_line_start_after(g.lines, g.groups, last.group, last.end);
    const std::optional<float> cc = next_line_start_after(g.lines, g.groups, c.group, c.end);
    const float s = std::max(last.size, c.size);
    if (a && cc) {
        if (*a - s < 0.15F * s + last.end + g.traits[current].first_word_width ||
            *a - 2.0F * s <= last.end || (*a - last.start) * 0.7F <= last.end - last.start ||
            *cc - 2.0F * s <= c.end) {
            return true;
        }
        return (*cc - c.start) * 0.7F <= c.end - c.start;
    }
    // The line of c's group that ends nearest to c's left.
    std::optional<std::size_t> left;
    for (const std::size_t index : g.groups.at(c.group)) {
        const RunLine& line = g.lines[index];
        if (line.end < c.start && (!left || line.end > g.lines[*left].end)) {
            left = index;
        }
    }
    if (!left || *left >= current) {
        return true;
    }
    const std::size_t home = g.block_of_line[*left];
    if (home >= g.blocks.size() || g.blocks[home].lines.front() != *left) {
        return true;
    }
    if (block.lines.size() == 1) {
        return false;
    }
    return block.extent_end - s <= last.end;
}

// Whether block accepts line `current`; the gap when it does.
std::optional<float> accepts(const Grouping& g, const OpenBlock& block, std::size_t current) {
    const RunLine& c = g.lines[current];
    const RunLine& last = g.lines[block.lines.back()];
    const RunLine& first = g.lines[block.lines.front()];
    if (last.orientation != c.orientation) {
        return std::nullopt;
    }
    const float gap = last.pos - c.pos;
    if (!(gap > 0.3F * std::min(last.size, c.size))) {
        return std::nullopt;
    }
    const LineTraits& traits = g.traits[current];
    if (traits.block_id) {
        return g.traits[block.lines.back()].block_id == traits.block_id ? std::optional(gap)
                                                                        : std::nullopt;
    }
    if (g.traits[block.lines.back()].block_id) {
        return std::nullopt;
    }
    const auto ratio = [](float x, float y) { return std::max(x, y) / std::min(x, y); };
    if (!(ratio(last.size, c.size) <= 1.15F) || !(ratio(first.size, c.size) <= 1.15F)) {
        return std::nullopt;
    }
    const float s = std::max(last.size, c.size);
    if (block.line_spacing) {
        if (!(std::fabs(gap - *block.line_spacing) <=
              std::max(0.1F * *block.line_spacing, 0.1F * s))) {
            return std::nullopt;
        }
    } else if (!(gap <= 1.75F * s)) {
        return std::nullopt;
    }
    if (!(std::min(c.end, block.extent_end) - std::max(c.start, block.extent_start) > 0)) {
        return std::nullopt;
    }
    const float t = std::max(0.2F * s, 0.5F);
    if (traits.font_name && block.font_name && *traits.font_name != *block.font_name) {
        return std::nullopt;
    }
    if (!marker_test(g, block, current, t, s) || !group_test(g, block, current)) {
        return std::nullopt;
    }
    return gap;
}

void join(OpenBlock& block, const Grouping& g, std::size_t current, float gap) {
    const RunLine& c = g.lines[current];
    const RunLine& last = g.lines[block.lines.back()];
    if (!block.line_spacing) {
        block.line_spacing = gap;
    }
    block.inner_end_min = std::min(block.inner_end_min, last.end);
    block.lines.push_back(current);
    block.extent_start = std::min(block.extent_start, c.start);
    block.extent_end = std::max(block.extent_end, c.end);
    if (!(g.traits[current].font_name && block.font_name &&
          *g.traits[current].font_name == *block.font_name)) {
        block.font_name.reset();
    }
    widen(block.start_min, block.start_max, c.start);
    widen(block.end_min, block.end_max, c.end);
    widen(block.centre_min, block.centre_max, centre(c));
}

OpenBlock open_block(const Grouping& g, std::size_t current) {
    const RunLine& c = g.lines[current];
    OpenBlock block;
    block.lines.push_back(current);
    block.font_name = g.traits[current].font_name;
    block.end_min = block.end_max = c.end;
    block.centre_min = block.centre_max = centre(c);
    block.extent_start = c.start;
    block.extent_end = c.end;
    return block;
}

void close_passed_blocks(Grouping& g, std::size_t placed, std::size_t current) {
    const RunLine& c = g.lines[current];
    for (std::size_t b = 0; b < g.blocks.size(); ++b) {
        OpenBlock& block = g.blocks[b];
        if (b == placed || block.closed || g.traits[block.lines.front()].block_id) {
            continue;
        }
        const RunLine& last = g.lines[block.lines.back()];
        if (last.orientation == c.orientation &&
            std::min(c.end, block.extent_end) > std::max(c.start, block.extent_start) &&
            c.pos < last.pos) {
            block.closed = true;
        }
    }
}

float median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0F;
}

bool has_word_gap_evidence(const RunLine& line, std::span<const InterpretedRun> runs) {
    for (const RunLineSegment& segment : line.segments) {
        const InterpretedRun& run = runs[segment.run];
        const std::size_t end = std::min<std::size_t>(segment.end_glyph, run.glyphs.size());
        const bool spaced = std::fabs(run.style.word_spacing) > 0.01F * std::fabs(run.style.font_size);
        for (std::size_t g = segment.first_glyph; g < end; ++g) {
            const InterpretedGlyph& glyph = run.glyphs[g];
            if (spaced && glyph.is_word_space) {
                return true;
            }
            if (g + 1 < end && text_is_blank(glyph.text)) {
                const float here = dot(glyph.position, line.x) + glyph.advance;
                const float next = dot(run.glyphs[g + 1].position, line.x);
                if (next - here > 0.05F * segment.size) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::uint8_t block_alignment(
    std::span<const RunLine* const> lines,
    std::span<const InterpretedRun> runs,
    bool marker,
    float t) {
    const std::size_t n = lines.size();
    float start_min = infinity, start_max = -infinity, rest_min = infinity, rest_max = -infinity;
    float centre_min = infinity, centre_max = -infinity, e = -infinity;
    for (std::size_t i = 0; i < n; ++i) {
        widen(start_min, start_max, lines[i]->start);
        if (i > 0) {
            widen(rest_min, rest_max, lines[i]->start);
        }
        widen(centre_min, centre_max, centre(*lines[i]));
        e = std::max(e, lines[i]->end);
    }
    const float s_all = start_max - start_min;
    const float s_rest = rest_max - rest_min;
    const float m = centre_max - centre_min;
    bool ends_but_last = true;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        ends_but_last = ends_but_last && lines[i]->end >= e - t;
    }
    const bool ends_all = ends_but_last && lines[n - 1]->end >= e - t;
    if (s_rest <= t) {
        const bool evidence = n <= 3 && has_word_gap_evidence(*lines[0], runs);
        const bool j = ends_but_last && (n > 3 || evidence);
        const std::uint8_t justified_or_left = j ? 3 : 0;
        if (marker) {
            return justified_or_left;
        }
        if (!ends_all) {
            if (s_all <= t || m > t) {
                return justified_or_left;
            }
            return n == 2 ? (j ? 3 : 1) : justified_or_left;
        }
        if (n == 2 && lines[1]->start - t > lines[0]->start) {
            return j ? 3 : 2;
        }
        return justified_or_left;
    }
    if (marker) {
        return 0;
    }
    if (ends_all) {
        return 2;
    }
    return m <= t ? 1 : 0;
}

void extend_bounds(
    std::array<float, 4>& bounds,
    const RunLine& line,
    const RunLineSegment& segment,
    std::span<const InterpretedRun> runs) {
    const auto& font = runs[segment.run].style.font;
    const float ascent = font ? font->info().ascent : 0;
    const float descent = font ? font->info().descent : 0;
    const float up = ascent > 0 ? ascent / 1000.0F : 0.75F;
    const float down = descent < 0 ? descent / 1000.0F : -0.25F;
    const float h = segment.baseline_offset + segment.rise;
    const float k = segment.size;
    const float x0 = segment.extent ? segment.extent->first
                                    : std::min(segment.fallback_start, segment.fallback_end);
    const float x1 = segment.extent ? segment.extent->second
                                    : std::max(segment.fallback_start, segment.fallback_end);
    for (const float u : {x0, x1}) {
        for (const float v : {line.pos + h + k * down, line.pos + h + k * up}) {
            const float px = line.origin[0] + u * line.x[0] + v * line.y[0];
            const float py = line.origin[1] + u * line.x[1] + v * line.y[1];
            if (std::isnan(px) || std::isnan(py)) {
                continue;
            }
            bounds[0] = std::min(bounds[0], px);
            bounds[1] = std::min(bounds[1], py);
            bounds[2] = std::max(bounds[2], px);
            bounds[3] = std::max(bounds[3], py);
        }
    }
}

BlockLine block_line(
    const RunLine& line,
    const std::unordered_map<std::size_t, std::vector<std::size_t>>& repeaters) {
    BlockLine out;
    for (const RunLineSegment& segment : line.segments) {
        if (!out.segments.empty() && out.segments.back().run == segment.run &&
            out.segments.back().end_glyph == segment.first_glyph) {
            out.segments.back().end_glyph = segment.end_glyph;
        } else {
            out.segments.push_back(BlockSegment{segment.run, segment.first_glyph, segment.end_glyph});
        }
    }
    for (const BlockSegment& segment : out.segments) {
        if (const auto found = repeaters.find(segment.run); found != repeaters.end()) {
            for (const std::size_t repeater : found->second) {
                out.overprint_segments.push_back(
                    OverprintSegment{segment.first_glyph, segment.end_glyph, repeater, segment.run});
            }
        }
    }
    out.origin = {
        line.origin[0] + line.start * line.x[0] + line.pos * line.y[0],
        line.origin[1] + line.start * line.x[1] + line.pos * line.y[1],
    };
    out.extent = line.end - line.start;
    return out;
}

TextBlock finish_block(
    const OpenBlock& open,
    const Grouping& g,
    const std::unordered_map<std::size_t, std::vector<std::size_t>>& repeaters) {
    std::vector<const RunLine*> lines;
    float largest = 0;
    for (const std::size_t index : open.lines) {
        lines.push_back(&g.lines[index]);
        if (!std::isnan(g.lines[index].size)) {
            largest = std::max(largest, g.lines[index].size);
        }
    }
    const float t = std::max(0.2F * largest, 0.5F);
    TextBlock block;
    const std::size_t n = lines.size();
    if (n == 1) {
        block.width = std::max(0.0F, lines[0]->end - lines[0]->start);
    } else {
        block.alignment =
            block_alignment(lines, g.runs, g.traits[open.lines.front()].list_marker.has_value(), t);
        std::vector<float> gaps;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            gaps.push_back(lines[i]->pos - lines[i + 1]->pos);
        }
        block.line_spacing = median(std::move(gaps));
        float e = -infinity;
        for (const RunLine* line : lines) {
            e = std::max(e, line->end);
        }
        float edge = infinity;
        if (block.alignment == 1 || block.alignment == 2) {
            for (const RunLine* line : lines) {
                edge = std::min(edge, line->start);
            }
        } else {
            for (std::size_t i = 1; i < n; ++i) {
                edge = std::min(edge, lines[i]->start);
            }
            block.first_line_indent = lines[0]->start - edge;
        }
        block.width = e - edge;
    }
    block.bounds = {infinity, infinity, -infinity, -infinity};
    for (const RunLine* line : lines) {
        block.right_to_left = block.right_to_left || line->right_to_left;
        for (const RunLineSegment& segment : line->segments) {
            if (segment.extent) {
                extend_bounds(block.bounds, *line, segment, g.runs);
            }
        }
        block.lines.push_back(block_line(*line, repeaters));
    }
    return block;
}

} // namespace

std::vector<TextBlock> build_text_blocks(std::span<const InterpretedRun> runs) {
    const std::vector<RunLine> lines = build_run_lines(runs);
    if (lines.empty()) {
        return {};
    }
    std::unordered_map<std::size_t, std::vector<std::size_t>> repeaters;
    const std::vector<std::optional<std::size_t>> repeated = find_repeated_runs(runs);
    for (std::size_t i = 0; i < repeated.size(); ++i) {
        if (repeated[i]) {
            repeaters[*repeated[i]].push_back(i);
        }
    }
    std::vector<LineTraits> traits(lines.size());
    Grouping g{runs, lines, traits, {}, std::vector<std::size_t>(lines.size(), SIZE_MAX), {}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        g.groups[lines[i].group].push_back(i);
        traits[i].block_id = line_block_id(lines[i], runs);
        traits[i].list_marker = line_list_marker(lines[i], runs);
        traits[i].font_name = line_font_name(lines[i], runs);
        traits[i].first_word_width = first_word_width(lines[i], runs);
    }
    for (std::size_t current = 0; current < lines.size(); ++current) {
        std::optional<std::size_t> best;
        float best_gap = infinity;
        for (std::size_t b = 0; b < g.blocks.size(); ++b) {
            if (g.blocks[b].closed) {
                continue;
            }
            const std::optional<float> gap = accepts(g, g.blocks[b], current);
            if (gap && (!best || *gap < best_gap)) {
                best = b;
                best_gap = *gap;
            }
        }
        if (best) {
            join(g.blocks[*best], g, current, best_gap);
        } else {
            best = g.blocks.size();
            g.blocks.push_back(open_block(g, current));
        }
        g.block_of_line[current] = *best;
        if (!traits[current].block_id) {
            close_passed_blocks(g, *best, current);
        }
    }
    std::vector<TextBlock> blocks;
    blocks.reserve(g.blocks.size());
    for (const OpenBlock& open : g.blocks) {
        blocks.push_back(finish_block(open, g, repeaters));
    }
    return blocks;
}

std::optional<BlockLockReason> form_xobject_verdict(
    const ReachableFromOtherPage& reachable,
    std::uint64_t draw_count,
    pdf::ObjectId form,
    pdf::ObjectId page) {
    if (reachable && reachable(form, page)) {
        return BlockLockReason{BlockLockKind::Shared};
    }
    if (draw_count >= 2) {
        return BlockLockReason{BlockLockKind::Repeated};
    }
    return std::nullopt;
}

} // namespace quorvane::core::text_edit::layout
