#include "core/src/text_edit/layout/run_lines.hpp"

#include "core/src/support/utf8.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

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

namespace {

// A stretch of one run's glyphs without a wide gap.
struct Piece {
    std::size_t run = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::uint64_t orientation = 0;
    RunAxes axes{};
    float size = 0;
    float baseline = 0;
    float rise = 0;
    float start = 0;
    float stop = 0;
};

std::uint64_t orientation_key(const RunAxes& axes) {
    const double degrees = std::atan2(axes.x[1], axes.x[0]) * 57.29577951308232;
    const auto tenth = static_cast<std::int64_t>(std::lround(degrees * 10.0)) % 3600;
    return (static_cast<std::uint64_t>(tenth + 3600) << 1U) | (axes.k > 0 ? 1U : 0U);
}

// Cuts a run where the pen jumps forward by more than 1.5 sizes or backward.
void cut_run(std::vector<Piece>& pieces, std::span<const InterpretedRun> runs, std::size_t index) {
    const InterpretedRun& run = runs[index];
    const std::optional<RunAxes> axes = run_axes(run);
    if (!axes || run.glyphs.empty()) {
        return;
    }
    const float size = run_effective_size(run, *axes);
    const float rise = run.style.rise * std::fabs(axes->k);
    Piece piece;
    bool open = false;
    for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
        const InterpretedGlyph& glyph = run.glyphs[g];
        const float p = dot(glyph.position, axes->x);
        const float q = dot(glyph.position, axes->y) - rise;
        if (!std::isfinite(p) || !std::isfinite(q)) {
            continue;
        }
        const float glyph_end = p + std::max(glyph.advance, 0.0F);
        if (open && (p - piece.stop > 1.5F * size || p < piece.start - 0.5F * size ||
                     std::fabs(q - piece.baseline) > 0.5F * size)) {
            pieces.push_back(piece);
            open = false;
        }
        if (!open) {
            piece = Piece{index, g, g, orientation_key(*axes), *axes, size, q, rise, p, glyph_end};
            open = true;
        }
        piece.end = g + 1;
        piece.stop = std::max(piece.stop, glyph_end);
    }
    if (open) {
        pieces.push_back(piece);
    }
}

bool text_is_right_to_left(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = support::next_code_point(text, pos);
        const auto direction = u_charDirection(static_cast<UChar32>(ch));
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) {
            return true;
        }
    }
    return false;
}

RunLine line_of_pieces(std::span<const Piece> pieces, std::span<const InterpretedRun> runs) {
    const Piece* reference = &pieces.front();
    for (const Piece& piece : pieces) {
        if (piece.size > reference->size) {
            reference = &piece;
        }
    }
    RunLine line;
    line.orientation = reference->orientation;
    line.group = runs[pieces.front().run].text_object;
    line.x = reference->axes.x;
    line.y = reference->axes.y;
    line.pos = reference->baseline;
    line.start = std::numeric_limits<float>::infinity();
    line.end = -std::numeric_limits<float>::infinity();
    for (const Piece& piece : pieces) {
        RunLineSegment segment;
        segment.run = piece.run;
        segment.first_glyph = piece.first;
        segment.end_glyph = piece.end;
        segment.extent = std::pair{piece.start, piece.stop};
        segment.fallback_start = piece.start;
        segment.fallback_end = piece.stop;
        segment.size = piece.size;
        segment.baseline_offset = piece.baseline - line.pos;
        segment.rise = piece.rise;
        line.segments.push_back(segment);
        line.size = std::max(line.size, piece.size);
        line.start = std::min(line.start, piece.start);
        line.end = std::max(line.end, piece.stop);
        const InterpretedRun& run = runs[piece.run];
        for (std::size_t g = piece.first; g < piece.end && !line.right_to_left; ++g) {
            line.right_to_left = text_is_right_to_left(run.glyphs[g].text);
        }
    }
    return line;
}

} // namespace

std::vector<RunLine> build_run_lines(std::span<const InterpretedRun> runs) {
    const std::vector<std::optional<std::size_t>> repeated = find_repeated_runs(runs);
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!repeated[i]) {
            cut_run(pieces, runs, i);
        }
    }
    // Bands of pieces that share a baseline, from the top down per orientation.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.orientation != b.orientation) {
            return a.orientation < b.orientation;
        }
        return a.baseline > b.baseline;
    });
    std::vector<RunLine> lines;
    std::size_t band_start = 0;
    while (band_start < pieces.size()) {
        std::size_t band_end = band_start + 1;
        const Piece* reference = &pieces[band_start];
        while (band_end < pieces.size() && pieces[band_end].orientation == reference->orientation &&
               std::fabs(pieces[band_end].baseline - reference->baseline) <=
                   0.4F * std::max(reference->size, pieces[band_end].size)) {
            if (pieces[band_end].size > reference->size) {
                reference = &pieces[band_end];
            }
            ++band_end;
        }
        std::vector<Piece> band(pieces.begin() + band_start, pieces.begin() + band_end);
        std::stable_sort(band.begin(), band.end(), [](const Piece& a, const Piece& b) {
            return a.start < b.start;
        });
        // A gap wider than 1.5 sizes between pieces of one band separates columns.
        std::size_t line_start = 0;
        float running_end = band.front().stop;
        for (std::size_t i = 1; i <= band.size(); ++i) {
            if (i < band.size()) {
                const float size = std::max(band[i].size, band[i - 1].size);
                if (band[i].start - running_end <= 1.5F * size) {
                    running_end = std::max(running_end, band[i].stop);
                    continue;
                }
            }
            lines.push_back(line_of_pieces(
                std::span<const Piece>(band).subspan(line_start, i - line_start), runs));
            line_start = i;
            if (i < band.size()) {
                running_end = band[i].stop;
            }
        }
        band_start = band_end;
    }
    return lines;
}

std::vector<std::optional<std::size_t>> find_repeated_runs(std::span<const InterpretedRun> runs) {
    std::vector<std::optional<std::size_t>> repeated(runs.size());
    std::map<std::vector<std::uint32_t>, std::vector<std::size_t>> by_codes;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const InterpretedRun& run = runs[i];
        if (run.glyphs.empty()) {
            continue;
        }
        std::vector<std::uint32_t> codes;
        codes.reserve(run.glyphs.size());
        for (const InterpretedGlyph& glyph : run.glyphs) {
            codes.push_back(glyph.code);
        }
        std::vector<std::size_t>& earlier = by_codes[std::move(codes)];
        const float tolerance = 0.1F * std::fabs(run.style.font_size);
        for (const std::size_t candidate : earlier) {
            const auto& here = run.glyphs.front().position;
            const auto& there = runs[candidate].glyphs.front().position;
            if (std::hypot(here[0] - there[0], here[1] - there[1]) <= tolerance) {
                repeated[i] = candidate;
                break;
            }
        }
        if (!repeated[i]) {
            earlier.push_back(i);
        }
    }
    return repeated;
}

bool is_list_marker_text(std::string_view word) {
    static const std::u32string bullets = U"•◦▪▫‣⁃–—-*·●○■□►▶➢➤✓✔❖◆◇";
    const std::u32string chars = support::decode_utf8(word);
    if (chars.empty()) {
        return false;
    }
    if (chars.size() == 1 && bullets.find(chars[0]) != std::u32string::npos) {
        return true;
    }
    std::size_t begin = 0;
    std::size_t end = chars.size();
    const bool opened = chars.front() == U'(';
    if (opened) {
        ++begin;
    }
    const char32_t last = chars.back();
    if (last != U'.' && last != U')' && last != U':') {
        return false;
    }
    if (opened && last != U')') {
        return false;
    }
    --end;
    if (begin >= end) {
        return false;
    }
    const auto all_of = [&](auto predicate) {
        for (std::size_t i = begin; i < end; ++i) {
            if (!predicate(chars[i])) {
                return false;
            }
        }
        return true;
    };
    const std::size_t length = end - begin;
    if (length <= 3 && all_of([](char32_t ch) { return ch >= U'0' && ch <= U'9'; })) {
        return true;
    }
    if (length == 1 && ((chars[begin] >= U'a' && chars[begin] <= U'z') ||
                        (chars[begin] >= U'A' && chars[begin] <= U'Z'))) {
        return true;
    }
    static const std::u32string roman = U"ivxlcIVXLC";
    return length <= 6 && all_of([](char32_t ch) { return roman.find(ch) != std::u32string::npos; });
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
                return is_list_marker_text(word) ? std::optional(word) : std::nullopt;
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
