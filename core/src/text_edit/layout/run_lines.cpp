#include "core/src/text_edit/layout/run_lines.hpp"

#include "core/src/text_edit/layout/lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::core::text_edit::layout {

std::optional<RunAxes> run_axes(const InterpretedRun& run) {
    const auto& [a, b, c, d] = run.matrix;
    const auto& u = run.advance_vector;
    const auto& w = run.up_vector;
    const std::array<float, 2> mapped_u{u[0] * a + u[1] * c, u[0] * b + u[1] * d};
    const std::array<float, 2> mapped_w{w[0] * a + w[1] * c, w[0] * b + w[1] * d};
    const float length = std::hypot(mapped_u[0], mapped_u[1]);
    if (!std::isfinite(length) || length < 1e-6F) {
        return std::nullopt;
    }
    RunAxes axes;
    axes.x = {mapped_u[0] / length, mapped_u[1] / length};
    axes.k = axes.x[0] * mapped_w[1] - axes.x[1] * mapped_w[0];
    if (!std::isfinite(axes.k) || std::fabs(axes.k) < 1e-6F) {
        return std::nullopt;
    }
    axes.y = axes.k > 0 ? std::array<float, 2>{-axes.x[1], axes.x[0]}
                        : std::array<float, 2>{axes.x[1], -axes.x[0]};
    return axes;
}

float run_effective_size(const InterpretedRun& run, const RunAxes& axes) {
    return std::max(std::fabs(run.style.font_size * axes.k), 0.1F);
}

std::vector<RunLine> build_run_lines(std::span<const InterpretedRun> runs) {
    const std::vector<LinePiece> pieces = break_runs_into_lines(runs);
    std::vector<RunLine> lines;
    lines.reserve(pieces.size());
    for (const LinePiece& piece : pieces) {
        RunLine line;
        line.orientation = piece.group;
        line.group = runs[piece.fragments.front().run].text_object;
        line.origin = piece.origin;
        line.x = piece.direction;
        line.y = piece.normal;
        line.pos = piece.baseline;
        line.size = piece.size;
        line.right_to_left = piece.right_to_left;
        line.start = std::numeric_limits<float>::infinity();
        line.end = -std::numeric_limits<float>::infinity();
        for (const TextFragment& f : piece.fragments) {
            RunLineSegment segment;
            segment.run = f.run;
            segment.first_glyph = f.first_glyph;
            segment.end_glyph = f.end_glyph;
            segment.extent = std::pair{f.start, f.end};
            segment.fallback_start = f.start;
            segment.fallback_end = f.end;
            segment.size = f.size;
            segment.baseline_offset = f.baseline_offset - line.pos;
            segment.rise = f.rise_offset;
            line.segments.push_back(segment);
            line.start = std::min(line.start, f.start);
            line.end = std::max(line.end, f.end);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::optional<std::size_t>> find_repeated_runs(std::span<const InterpretedRun> runs) {
    return find_duplicate_runs(runs);
}

std::optional<std::string>
line_list_marker(const RunLine& line, std::span<const InterpretedRun> runs) {
    std::string word;
    bool started = false;
    float word_end = 0;
    for (const RunLineSegment& segment : line.segments) {
        if (segment.run >= runs.size()) {
            continue;
        }
        const InterpretedRun& run = runs[segment.run];
        const std::size_t end = std::min<std::size_t>(segment.end_glyph, run.glyphs.size());
        for (std::size_t g = segment.first_glyph; g < end; ++g) {
            const InterpretedGlyph& glyph = run.glyphs[g];
            const float p = dot(glyph.position, line.x);
            const bool blank = text_is_blank(glyph.text);
            if (!started) {
                if (blank) {
                    continue;
                }
                started = true;
            } else if (blank || p - word_end > 0.15F * line.size) {
                return is_list_label(word) ? std::optional(word) : std::nullopt;
            }
            word += glyph.text;
            word_end = std::max(word_end, p + glyph.advance);
        }
    }
    return std::nullopt; // nothing follows the first word
}

std::optional<float> next_line_start_after(
    std::span<const RunLine> lines, const LineGroups& groups, std::uint64_t group, float v) {
    const auto found = groups.find(group);
    if (found == groups.end()) {
        return std::nullopt;
    }
    std::optional<float> best;
    for (const std::size_t index : found->second) {
        const float start = lines[index].start;
        if (start > v && (!best || start < *best)) {
            best = start;
        }
    }
    return best;
}

} // namespace quorvane::core::text_edit::layout
