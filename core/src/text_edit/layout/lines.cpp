#include "core/src/text_edit/layout/lines.hpp"

#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace quorvane::core::text_edit::layout {

namespace {

// ---- shared helpers -----------------------------------------------------------------------------

// IEEE 754 total order: −NaN < −inf < … < −0 < +0 < … < +inf < +NaN.
std::int32_t total_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}
bool total_less(float a, float b) { return total_key(a) < total_key(b); }

struct FragmentGeometry {
    std::array<float, 2> u{1, 0};
    std::array<float, 2> n{0, 1};
    float size = 0.1F;
    float rise = 0;
};

std::optional<FragmentGeometry> run_geometry(const InterpretedRun& run) {
    const std::optional<RunAxes> axes = run_axes(run);
    if (!axes) {
        return std::nullopt;
    }
    FragmentGeometry g;
    g.u = axes->x;
    g.n = axes->y;
    const float s = std::fabs(axes->k * run.style.font_size);
    g.size = s <= 0.1F ? 0.1F : s;
    g.rise = std::fabs(axes->k) * run.style.rise;
    return g;
}

bool glyph_is_white(const InterpretedGlyph& glyph) { return text_is_blank(glyph.text); }

std::int64_t saturate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double low = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (value <= low) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (value >= high) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(value);
}

bool same_font(const InterpretedRun& a, const InterpretedRun& b) {
    return a.style.font == b.style.font ||
           (a.style.font_ref && b.style.font_ref && *a.style.font_ref == *b.style.font_ref);
}

} // namespace

// ---- sizes and labels ---------------------------------------------------------------------------

float dominant_size(std::span<const TextFragment> fragments) {
    std::vector<std::pair<float, std::uint64_t>> entries;
    for (const TextFragment& f : fragments) {
        const std::uint64_t weight = std::max<std::uint64_t>(f.ink_glyphs, 1);
        auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return std::fabs(entry.first - f.size) <= 0.01F * std::max(entry.first, 1.0F);
        });
        if (found != entries.end()) {
            found->second += weight;
        } else {
            entries.emplace_back(f.size, weight);
        }
    }
    float best = 0;
    std::uint64_t best_weight = 0;
    for (const auto& [size, weight] : entries) {
        if (weight > best_weight || (weight == best_weight && size > best)) {
            best = size;
            best_weight = weight;
        }
    }
    return best;
}

bool is_list_label(std::string_view text) {
    static constexpr char32_t bullets[] = {
        0x2A,   0x2D,   0xB7,   0x2013, 0x2014, 0x2022, 0x2023, 0x2043, 0x2219, 0x25A0, 0x25A1,
        0x25AA, 0x25AB, 0x25B6, 0x25BA, 0x25CB, 0x25CF, 0x25E6, 0x2713, 0x2714, 0x27A2, 0xF076,
        0xF0A7, 0xF0B7, 0xF0D8};
    const std::u32string chars = support::decode_utf8(text);
    if (chars.empty()) {
        return false;
    }
    if (chars.size() == 1) {
        return std::find(std::begin(bullets), std::end(bullets), chars[0]) != std::end(bullets);
    }
    const bool opened = text.front() == '(';
    const char last = text.back();
    if ((last != '.' && last != ')') || (opened && last != ')')) {
        return false;
    }
    const std::string_view body = text.substr(opened ? 1 : 0, text.size() - (opened ? 2 : 1));
    const auto all_in = [&](std::string_view set) {
        return std::all_of(body.begin(), body.end(), [&](char c) { return set.find(c) != std::string_view::npos; });
    };
    if (!body.empty() && body.size() <= 3 && all_in("0123456789")) {
        return true;
    }
    if (body.size() == 1 && ((body[0] >= 'a' && body[0] <= 'z') || (body[0] >= 'A' && body[0] <= 'Z'))) {
        return true;
    }
    return !body.empty() && body.size() <= 6 && (all_in("ivxlcdm") || all_in("IVXLCDM"));
}

std::optional<std::string>
leading_list_label(const LinePiece& piece, std::span<const InterpretedRun> runs) {
    struct Glyph {
        const InterpretedGlyph* glyph = nullptr;
        float along = 0;
    };
    std::vector<Glyph> glyphs;
    for (const TextFragment& f : piece.fragments) {
        if (f.run >= runs.size()) {
            continue;
        }
        const auto& list = runs[f.run].glyphs;
        for (std::uint64_t g = f.first_glyph; g < f.end_glyph && g < list.size(); ++g) {
            const std::array<float, 2> d{
                list[g].position[0] - piece.origin[0], list[g].position[1] - piece.origin[1]};
            glyphs.push_back(Glyph{&list[g], dot(d, piece.direction)});
        }
    }
    std::size_t i = 0;
    while (i < glyphs.size() && glyph_is_white(*glyphs[i].glyph)) {
        ++i;
    }
    if (i == glyphs.size()) {
        return std::nullopt;
    }
    std::string word = glyphs[i].glyph->text;
    float end = glyphs[i].along + glyphs[i].glyph->advance;
    for (++i; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (glyph_is_white(*g.glyph)) {
            while (i < glyphs.size() && glyph_is_white(*glyphs[i].glyph)) {
                ++i;
            }
            if (i == glyphs.size()) {
                return std::nullopt;
            }
            break;
        }
        if (g.along - end > 0.15F * piece.size) {
            break;
        }
        word += g.glyph->text;
        end = g.along + g.glyph->advance;
    }
    if (i == glyphs.size()) {
        return std::nullopt;
    }
    return is_list_label(word) ? std::optional<std::string>(word) : std::nullopt;
}

// ---- stage 1: overprinted duplicates ------------------------------------------------------------

bool runs_are_duplicates(const InterpretedRun& current, const InterpretedRun& candidate) {
    if (!same_font(current, candidate)) {
        return false;
    }
    const auto gi = run_geometry(current);
    const auto gj = run_geometry(candidate);
    if (!gi || !gj) {
        return false;
    }
    if (!(std::fabs(gi->size - gj->size) <= 0.01F * gj->size) || !(dot(gi->u, gj->u) >= 0.9986F) ||
        !(dot(gi->n, gj->n) > 0)) {
        return false;
    }
    if (current.style.render_mode != candidate.style.render_mode ||
        !(current.style.fill_color == candidate.style.fill_color) ||
        !(std::fabs(current.style.fill_opacity - candidate.style.fill_opacity) < 0.01F)) {
        return false;
    }
    if (current.glyphs.size() != candidate.glyphs.size()) {
        return false;
    }
    for (std::size_t k = 0; k < current.glyphs.size(); ++k) {
        const auto& a = current.glyphs[k].position;
        const auto& b = candidate.glyphs[k].position;
        if (!(std::hypot(a[0] - b[0], a[1] - b[1]) <= 0.1F * gj->size)) {
            return false;
        }
    }
    return true;
}

std::vector<std::optional<std::size_t>> find_duplicate_runs(std::span<const InterpretedRun> runs) {
    using Key = std::tuple<std::vector<std::uint32_t>, std::int64_t, std::int64_t, std::int64_t>;
    std::map<Key, std::vector<std::size_t>> cells;
    std::vector<std::optional<std::size_t>> out(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const InterpretedRun& run = runs[i];
        if (run.glyphs.empty() || run.block_id ||
            std::all_of(run.glyphs.begin(), run.glyphs.end(), glyph_is_white)) {
            continue;
        }
        const auto g = run_geometry(run);
        if (!g) {
            continue;
        }
        const double t = 0.1 * static_cast<double>(g->size);
        if (!(t > 0) || !std::isfinite(t)) {
            continue;
        }
        std::vector<std::uint32_t> codes;
        codes.reserve(run.glyphs.size());
        for (const InterpretedGlyph& glyph : run.glyphs) {
            codes.push_back(glyph.code);
        }
        const std::int64_t size_key = saturate(std::round(static_cast<double>(g->size) * 100.0));
        const std::int64_t cx = saturate(std::floor(run.glyphs[0].position[0] / t));
        const std::int64_t cy = saturate(std::floor(run.glyphs[0].position[1] / t));
        std::optional<std::size_t> best;
        for (const std::int64_t dx : {-1, 0, 1}) {
            for (const std::int64_t dy : {-1, 0, 1}) {
                const auto found = cells.find(Key{codes, size_key, cx + dx, cy + dy});
                if (found == cells.end()) {
                    continue;
                }
                for (const std::size_t j : found->second) {
                    if ((!best || j < *best) && runs_are_duplicates(run, runs[j])) {
                        best = j;
                    }
                }
            }
        }
        if (best) {
            out[i] = best;
        } else {
            cells[Key{std::move(codes), size_key, cx, cy}].push_back(i);
        }
    }
    return out;
}

// ---- stage 2: orientation groups and fragments --------------------------------------------------

namespace {

struct WorkGroup {
    OrientationGroup group{};
    bool own_block = false;
};

std::size_t group_of(std::vector<WorkGroup>& groups, const FragmentGeometry& g, bool own_block) {
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const float threshold = (own_block || groups[k].own_block) ? 0.9999998F : 0.9986F;
        if (dot(g.u, groups[k].group.direction) >= threshold && dot(g.n, groups[k].group.normal) > 0) {
            return k;
        }
    }
    groups.push_back(WorkGroup{OrientationGroup{{0, 0}, g.u, g.n}, own_block});
    return groups.size() - 1;
}

void cut_run_into_fragments(
    const InterpretedRun& run,
    std::size_t run_index,
    std::uint64_t group,
    const FragmentGeometry& geometry,
    std::vector<TextFragment>& out) {
    const float s = geometry.size;
    std::optional<TextFragment> open;
    std::size_t previous_index = 0;
    float previous_p = 0;
    float previous_e = 0;
    const auto close = [&] {
        if (open) {
            open->creation_index = out.size();
            out.push_back(*open);
            open.reset();
        }
    };
    for (std::size_t k = 0; k < run.glyphs.size(); ++k) {
        const InterpretedGlyph& glyph = run.glyphs[k];
        const auto& pos = glyph.position;
        if (!std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(glyph.advance)) {
            continue;
        }
        const float a = dot(pos, geometry.u);
        const float e = a + glyph.advance;
        const float p = dot(pos, geometry.n) - geometry.rise;
        const bool ink = !glyph_is_white(glyph);
        const float ink_start = std::isnan(e) ? a : std::min(a, e);
        const float ink_end = std::isnan(e) ? a : std::max(a, e);
        bool split = !open;
        if (open) {
            const bool both_ink = open->ink_state == 1 && ink;
            split = (both_ink && ink_start - open->ink_end >= 0.8F * s) || k != previous_index + 1 ||
                    std::fabs(previous_p - p) > 0.2F * s ||
                    (both_ink ? ink_start < open->ink_end - s : a < previous_e - s);
        }
        if (split) {
            close();
            TextFragment f;
            f.group = group;
            f.first_glyph = k;
            f.run = run_index;
            f.baseline_offset = p;
            f.rise_offset = geometry.rise;
            f.start = a;
            f.size = s;
            f.ink_state = ink ? 1 : 0;
            f.ink_glyphs = ink ? 1 : 0;
            f.ink_start = ink_start;
            f.ink_end = ink_end;
            open = f;
        } else if (ink) {
            if (open->ink_state == 0) {
                open->ink_start = ink_start;
                open->ink_end = ink_end;
            } else {
                open->ink_start = std::min(open->ink_start, ink_start);
                open->ink_end = std::max(open->ink_end, ink_end);
            }
            open->ink_state = 1;
            ++open->ink_glyphs;
        }
        open->end_glyph = k + 1;
        open->end = e;
        previous_index = k;
        previous_p = p;
        previous_e = e;
    }
    close();
}

} // namespace

// ---- stage 3: baseline lines --------------------------------------------------------------------

namespace {

std::vector<std::vector<TextFragment>> baseline_lines_of_group(
    std::span<const TextFragment> fragments, std::span<const InterpretedRun> runs, std::uint64_t group) {
    std::map<std::optional<std::uint64_t>, std::vector<TextFragment>> buckets;
    for (const TextFragment& f : fragments) {
        if (f.group == group) {
            buckets[runs[f.run].block_id].push_back(f);
        }
    }
    std::vector<std::vector<TextFragment>> lines;
    for (auto& [id, bucket] : buckets) {
        std::stable_sort(bucket.begin(), bucket.end(), [](const TextFragment& a, const TextFragment& b) {
            if (total_key(a.baseline_offset) != total_key(b.baseline_offset)) {
                return total_less(b.baseline_offset, a.baseline_offset);
            }
            return total_less(a.start, b.start);
        });
        std::size_t first = 0;
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const TextFragment& f = bucket[i];
            if (i > 0) {
                const TextFragment& head = bucket[first];
                const float size = std::isnan(f.size) ? head.size : std::max(head.size, f.size);
                if (std::fabs(head.baseline_offset - f.baseline_offset) <= 0.2F * size) {
                    lines.back().push_back(f);
                    continue;
                }
            }
            first = i;
            lines.push_back({f});
        }
    }
    return lines;
}

// ---- stage 4: segments, pieces and small text ---------------------------------------------------

struct WorkLine {
    BaselineLine line{};
    std::uint64_t number = 0;
};

float reference_baseline(const std::vector<TextFragment>& sorted, float d) {
    for (const TextFragment& f : sorted) {
        if (std::fabs(f.size - d) <= 0.01F * std::max(d, 1.0F)) {
            return f.baseline_offset;
        }
    }
    return sorted.empty() ? 0.0F : sorted.front().baseline_offset;
}

// Whether ink drawn between two fragments, in content order, lies off this
// line: the two sides were drawn apart, as the cells of a table row are.
bool drawn_apart(
    std::span<const TextFragment> page,
    const TextFragment& a,
    const TextFragment& b,
    float line_baseline,
    float m) {
    const std::uint64_t low = std::min(a.creation_index, b.creation_index);
    const std::uint64_t high = std::max(a.creation_index, b.creation_index);
    for (std::uint64_t i = low + 1; i < high && i < page.size(); ++i) {
        const TextFragment& between = page[i];
        if (between.ink_state == 1 &&
            (between.group != a.group || std::fabs(between.baseline_offset - line_baseline) > 0.6F * m)) {
            return true;
        }
    }
    return false;
}

BaselineLine segment_line(std::vector<TextFragment> fragments, std::span<const TextFragment> page) {
    std::stable_sort(fragments.begin(), fragments.end(), [](const TextFragment& a, const TextFragment& b) {
        return total_less(a.start, b.start);
    });
    BaselineLine line;
    line.size = dominant_size(fragments);
    line.baseline = reference_baseline(fragments, line.size);
    const float d = line.size;
    std::optional<TextFragment> ink_end_fragment;
    for (const TextFragment& f : fragments) {
        if (line.segments.empty()) {
            line.segments.push_back({f});
            line.boundaries.push_back(0);
            if (f.ink_state == 1) {
                ink_end_fragment = f;
            }
            continue;
        }
        if (f.ink_state == 0) {
            line.segments.back().push_back(f);
            continue;
        }
        if (!ink_end_fragment) {
            line.segments.back().push_back(f);
            ink_end_fragment = f;
            continue;
        }
        const float gap = f.ink_start - ink_end_fragment->ink_end;
        const float m = std::isnan(d) ? f.size : std::max(f.size, d);
        if (gap >= 0.15F * m && drawn_apart(page, f, *ink_end_fragment, line.baseline, m)) {
            line.segments.push_back({f});
            line.boundaries.push_back(1);
            ink_end_fragment = f;
        } else if (gap >= 0.8F * m) {
            line.segments.push_back({f});
            line.boundaries.push_back(0);
            ink_end_fragment = f;
        } else {
            line.segments.back().push_back(f);
            if (f.ink_end > ink_end_fragment->ink_end) {
                ink_end_fragment = f;
            }
        }
    }
    return line;
}

struct InkSpan {
    bool any = false;
    float start = 0;
    float end = 0;
};

InkSpan ink_of(std::span<const TextFragment> fragments) {
    InkSpan out;
    for (const TextFragment& f : fragments) {
        if (f.ink_state != 1) {
            continue;
        }
        out.start = out.any ? std::min(out.start, f.ink_start) : f.ink_start;
        out.end = out.any ? std::max(out.end, f.ink_end) : f.ink_end;
        out.any = true;
    }
    return out;
}

std::string trimmed_text(std::span<const TextFragment> fragments, std::span<const InterpretedRun> runs) {
    std::string text;
    for (const TextFragment& f : fragments) {
        const auto& glyphs = runs[f.run].glyphs;
        for (std::uint64_t g = f.first_glyph; g < f.end_glyph && g < glyphs.size(); ++g) {
            text += glyphs[g].text;
        }
    }
    const std::u32string chars = support::decode_utf8(text);
    std::size_t begin = 0;
    std::size_t end = chars.size();
    while (begin < end && fonts::is_white_space_char(chars[begin])) {
        ++begin;
    }
    while (end > begin && fonts::is_white_space_char(chars[end - 1])) {
        --end;
    }
    return support::to_utf8(std::u32string_view(chars).substr(begin, end - begin));
}

struct GutterGap {
    float start = 0; // E
    float end = 0;   // S
    float m = 0;
    float band_start = 0;
    float band_end = 0;
};

std::uint8_t neighbour_gap_vote(const BaselineLine& neighbour, const GutterGap& gap) {
    std::vector<std::pair<float, float>> intervals;
    for (const auto& segment : neighbour.segments) {
        for (const TextFragment& f : segment) {
            if (f.ink_state == 1) {
                intervals.emplace_back(f.ink_start, f.ink_end);
            }
        }
    }
    if (intervals.empty()) {
        return 0;
    }
    std::optional<float> before;
    std::optional<float> after;
    for (const auto& [start, end] : intervals) {
        if (gap.band_end > start && gap.band_start < end) {
            return 0; // text of the neighbour runs through the gap
        }
        if (end <= gap.band_start && (!before || end > *before)) {
            before = end;
        }
        if (start >= gap.band_end && (!after || start < *after)) {
            after = start;
        }
    }
    const float e = gap.start;
    const float s = gap.end;
    const float m = gap.m;
    if (!before) {
        return after && std::fabs(*after - s) <= 0.25F * m ? 2 : 0;
    }
    if (!after) {
        return std::fabs(*before - e) <= 0.25F * m ? 2 : 0;
    }
    if (std::fabs(*after - s) <= 0.25F * m && std::fabs(*before - e) <= m) {
        return 1;
    }
    return std::fabs(*after - s) <= 0.5F * m && e - *before <= 6 * m ? 2 : 0;
}

struct WorkPiece {
    std::uint64_t line = 0;
    std::size_t line_index = 0;
    std::vector<TextFragment> fragments{};
    bool alive = true;
};

bool same_own_block(
    std::span<const InterpretedRun> runs, const TextFragment& a, const TextFragment& b) {
    const auto& x = runs[a.run].block_id;
    const auto& y = runs[b.run].block_id;
    return x && y && *x == *y;
}

// Whether the gap between the piece and the segment is a column gutter.
bool gap_splits(
    const WorkPiece& piece,
    std::span<const TextFragment> segment,
    const WorkLine& work,
    std::span<const WorkLine> lines,
    std::span<const std::size_t> by_baseline,
    std::span<const InterpretedRun> runs) {
    const InkSpan left = ink_of(piece.fragments);
    const InkSpan right = ink_of(segment);
    if (!left.any || !right.any) {
        return false;
    }
    const float d = work.line.size;
    const float segment_size = dominant_size(segment);
    const float m = std::isnan(segment_size) ? d : std::max(d, segment_size);
    const float gap = right.start - left.end;
    if (is_list_label(trimmed_text(piece.fragments, runs))) {
        return gap >= 4 * m;
    }
    if (gap >= 3 * m) {
        return true;
    }
    const float mid = (left.end + right.start) / 2;
    const float w = std::isnan(gap) ? 0.3F * m : std::min(gap / 2, 0.3F * m);
    const GutterGap context{left.end, right.start, m, mid - w, mid + w};
    const float b = work.line.baseline;
    const auto first = std::partition_point(by_baseline.begin(), by_baseline.end(), [&](std::size_t i) {
        return total_less(lines[i].line.baseline, b - 3 * m);
    });
    int weak = 0;
    for (auto it = first; it != by_baseline.end(); ++it) {
        const WorkLine& other = lines[*it];
        if (total_less(b + 3 * m, other.line.baseline)) {
            break;
        }
        if (&other == &work || !(std::fabs(other.line.baseline - b) <= 3 * m) || !(other.line.size >= 0.9F * d)) {
            continue;
        }
        const std::uint8_t vote = neighbour_gap_vote(other.line, context);
        if (vote == 1) {
            return true;
        }
        weak += vote == 2 ? 1 : 0;
    }
    return weak > 1;
}

std::vector<WorkPiece> pieces_of_lines(std::span<const WorkLine> lines, std::span<const InterpretedRun> runs) {
    std::vector<std::size_t> by_baseline(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        by_baseline[i] = i;
    }
    std::stable_sort(by_baseline.begin(), by_baseline.end(), [&](std::size_t a, std::size_t b) {
        return total_less(lines[a].line.baseline, lines[b].line.baseline);
    });
    std::vector<WorkPiece> pieces;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const WorkLine& work = lines[l];
        WorkPiece current{work.number, l, {}, true};
        for (std::size_t s = 0; s < work.line.segments.size(); ++s) {
            const auto& segment = work.line.segments[s];
            const bool joins =
                current.fragments.empty() ||
                (!segment.empty() && same_own_block(runs, current.fragments.front(), segment.front())) ||
                (work.line.boundaries[s] != 1 &&
                 !gap_splits(current, segment, work, lines, by_baseline, runs));
            if (!joins) {
                pieces.push_back(std::move(current));
                current = WorkPiece{work.number, l, {}, true};
            }
            current.fragments.insert(current.fragments.end(), segment.begin(), segment.end());
        }
        if (!current.fragments.empty()) {
            pieces.push_back(std::move(current));
        }
    }
    return pieces;
}

void absorb_small_text(std::vector<WorkPiece>& pieces, std::span<const WorkLine> lines, std::span<const InterpretedRun> runs) {
    struct Summary {
        std::optional<std::uint64_t> block{};
        float size = 0;
        InkSpan ink{};
        float baseline = 0;
    };
    std::vector<Summary> summaries;
    summaries.reserve(pieces.size());
    float largest = 0;
    for (const WorkPiece& p : pieces) {
        Summary s;
        s.block = p.fragments.empty() ? std::nullopt : runs[p.fragments.front().run].block_id;
        s.size = dominant_size(p.fragments);
        s.ink = ink_of(p.fragments);
        s.baseline = lines[p.line_index].line.baseline;
        if (!std::isnan(s.size)) {
            largest = std::max(largest, s.size);
        }
        summaries.push_back(s);
    }
    std::vector<std::size_t> by_size(pieces.size());
    std::vector<std::size_t> by_baseline(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        by_size[i] = by_baseline[i] = i;
    }
    std::stable_sort(by_size.begin(), by_size.end(), [&](std::size_t a, std::size_t b) {
        return total_less(summaries[a].size, summaries[b].size);
    });
    std::stable_sort(by_baseline.begin(), by_baseline.end(), [&](std::size_t a, std::size_t b) {
        return total_less(summaries[a].baseline, summaries[b].baseline);
    });
    const float t = 0.6F * largest;
    for (const std::size_t c : by_size) {
        const Summary& sc = summaries[c];
        if (!pieces[c].alive || !sc.ink.any) {
            continue;
        }
        const auto low = std::partition_point(by_baseline.begin(), by_baseline.end(), [&](std::size_t i) {
            return total_less(summaries[i].baseline, sc.baseline - t);
        });
        std::vector<std::size_t> candidates;
        for (auto it = low; it != by_baseline.end() && !total_less(sc.baseline + t, summaries[*it].baseline); ++it) {
            candidates.push_back(*it);
        }
        std::sort(candidates.begin(), candidates.end());
        std::optional<std::size_t> best;
        float best_dy = 0;
        for (const std::size_t k : candidates) {
            const Summary& sk = summaries[k];
            const float dy = std::fabs(sk.baseline - sc.baseline);
            const bool blocks_differ = !(!sc.block && !sk.block) && !(sc.block && sk.block && *sc.block == *sk.block);
            if (k == c || !pieces[k].alive || pieces[k].line == pieces[c].line || blocks_differ ||
                sc.size > 0.9F * sk.size || dy > 0.6F * sk.size || !sk.ink.any ||
                sk.ink.end + sk.size < sc.ink.start || sc.ink.end < sk.ink.start - sk.size ||
                (best && best_dy <= dy)) {
                continue;
            }
            const bool overlaps = std::any_of(
                pieces[k].fragments.begin(), pieces[k].fragments.end(), [&](const TextFragment& f) {
                    return f.ink_state == 1 && f.ink_start < sc.ink.end - 0.1F * sk.size &&
                           f.ink_end > sc.ink.start + 0.1F * sk.size;
                });
            if (overlaps) {
                continue;
            }
            best = k;
            best_dy = dy;
        }
        if (best) {
            auto& target = pieces[*best].fragments;
            target.insert(target.end(), pieces[c].fragments.begin(), pieces[c].fragments.end());
            pieces[c].alive = false;
            summaries[*best].ink = ink_of(target);
        }
    }
}

// ---- stage 5: records ---------------------------------------------------------------------------

bool right_to_left_text(std::string_view text) {
    std::size_t rtl = 0;
    std::size_t ltr = 0;
    for (const char32_t c : support::decode_utf8(text)) {
        if ((c >= 0x590 && c <= 0x8FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
            (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
            ++rtl;
        } else if (
            (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ||
            (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0)) {
            ++ltr;
        }
    }
    return ltr < rtl;
}

std::optional<LinePiece> line_piece_record(
    WorkPiece piece, const OrientationGroup& group, std::uint64_t group_index, const BaselineLine& line,
    std::span<const InterpretedRun> runs) {
    if (std::none_of(piece.fragments.begin(), piece.fragments.end(), [](const TextFragment& f) {
            return f.ink_state == 1;
        })) {
        return std::nullopt;
    }
    std::stable_sort(piece.fragments.begin(), piece.fragments.end(), [](const TextFragment& a, const TextFragment& b) {
        return total_less(a.start, b.start);
    });
    std::string text;
    for (const TextFragment& f : piece.fragments) {
        const auto& glyphs = runs[f.run].glyphs;
        for (std::uint64_t g = f.first_glyph; g < f.end_glyph && g < glyphs.size(); ++g) {
            text += glyphs[g].text;
        }
    }
    LinePiece out;
    out.size = dominant_size(piece.fragments);
    out.baseline = line.baseline;
    for (const TextFragment& f : piece.fragments) {
        if (std::fabs(f.size - out.size) <= 0.01F * std::max(out.size, 1.0F)) {
            out.baseline = f.baseline_offset;
            break;
        }
    }
    out.group = group_index;
    out.line = piece.line;
    out.origin = group.origin;
    out.direction = group.direction;
    out.normal = group.normal;
    out.start = piece.fragments.front().start;
    out.ink_end = ink_of(piece.fragments).end;
    out.right_to_left = right_to_left_text(text);
    out.fragments = std::move(piece.fragments);
    return out;
}

} // namespace

std::vector<LinePiece> break_runs_into_lines(std::span<const InterpretedRun> runs) {
    const std::vector<std::optional<std::size_t>> duplicates = find_duplicate_runs(runs);
    std::vector<WorkGroup> groups;
    std::vector<TextFragment> fragments;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].glyphs.empty() || duplicates[i]) {
            continue;
        }
        const auto geometry = run_geometry(runs[i]);
        if (!geometry) {
            continue;
        }
        const std::size_t group = group_of(groups, *geometry, runs[i].block_id.has_value());
        cut_run_into_fragments(runs[i], i, group, *geometry, fragments);
    }
    std::vector<LinePiece> out;
    std::uint64_t line_number = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<WorkLine> lines;
        for (auto& raw : baseline_lines_of_group(fragments, runs, g)) {
            lines.push_back(WorkLine{segment_line(std::move(raw), fragments), line_number++});
        }
        std::vector<WorkPiece> pieces = pieces_of_lines(lines, runs);
        absorb_small_text(pieces, lines, runs);
        std::vector<LinePiece> records;
        for (WorkPiece& piece : pieces) {
            if (!piece.alive) {
                continue;
            }
            const std::size_t index = piece.line_index;
            if (auto record = line_piece_record(std::move(piece), groups[g].group, g, lines[index].line, runs)) {
                records.push_back(std::move(*record));
            }
        }
        std::stable_sort(records.begin(), records.end(), [](const LinePiece& a, const LinePiece& b) {
            if (total_key(a.baseline) != total_key(b.baseline)) {
                return total_less(b.baseline, a.baseline);
            }
            return total_less(a.start, b.start);
        });
        out.insert(out.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    return out;
}

std::optional<float> next_piece_start(
    std::span<const LinePiece> pieces, const PiecesByLine& by_line, std::uint64_t line, float x) {
    const auto found = by_line.find(line);
    if (found == by_line.end()) {
        return std::nullopt;
    }
    std::optional<float> best;
    for (const std::size_t index : found->second) {
        if (index >= pieces.size()) {
            continue;
        }
        const float start = pieces[index].start;
        if (!std::isnan(start) && start > x && (!best || start < *best)) {
            best = start;
        }
    }
    return best;
}

} // namespace quorvane::core::text_edit::layout
