#include "core/src/text_edit/writer/block_writer.hpp"

#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/writer/emit/bidi_lines.hpp"
#include "core/src/text_edit/writer/font_resources.hpp"
#include "core/src/text_edit/writer/opacity.hpp"
#include "core/src/text_edit/writer/resources.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvane::core::text_edit::writer {

namespace {

error::CoreError block_refusal(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

bool is_blank(char32_t ch) {
    return ch == U'\n' || ch == 0x2028 || fonts::is_white_space_char(ch);
}

using GlyphRange = std::pair<std::size_t, std::size_t>;

// Per source line, the snapshot glyphs read from it.
std::vector<std::optional<GlyphRange>> source_ranges(const BlockWriteRequest& request) {
    std::vector<std::optional<GlyphRange>> ranges(request.source->lines.size());
    const auto& glyphs = request.snapshot->glyphs;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const auto& line = glyphs[g].source_line;
        if (!line || *line >= ranges.size()) {
            continue;
        }
        auto& range = ranges[*line];
        if (!range) {
            range = GlyphRange{g, g + 1};
        } else {
            range->second = g + 1;
        }
    }
    return ranges;
}

// Whether layout line i still shows source line i, unchanged.
bool line_unchanged(
    const BlockWriteRequest& request, const std::optional<GlyphRange>& source, std::size_t i) {
    if (!source || i >= request.source->lines.size()) {
        return false;
    }
    const layout::ComposedLine& line = request.lines->lines[i];
    const auto& glyphs = request.content->glyphs;
    const std::size_t first = line.first_glyph;
    std::size_t end = std::min<std::size_t>(line.end_glyph, glyphs.size());
    while (end > first && !glyphs[end - 1].source_line && is_blank(glyphs[end - 1].code_point)) {
        --end;
    }
    if (end < first || end - first != source->second - source->first) {
        return false;
    }
    float tallest = 0;
    for (std::size_t k = 0; k < end - first; ++k) {
        const layout::LayoutGlyph& now = glyphs[first + k];
        const layout::LayoutGlyph& then = request.snapshot->glyphs[source->first + k];
        if (now.code_point != then.code_point || now.style >= request.content->styles.size() ||
            then.style >= request.snapshot->styles.size() ||
            !layout::text_styles_equal(request.content->styles[now.style], request.snapshot->styles[then.style])) {
            return false;
        }
        tallest = std::max(tallest, effective_style_height(request.content->styles[now.style]));
    }
    const float tolerance = end > first ? std::max(0.05F * tallest, 0.5F) : 0.5F;
    const auto& origin = request.source->lines[i].origin;
    return std::hypot(line.page_origin[0] - origin[0], line.page_origin[1] - origin[1]) <= tolerance;
}

// Lines may be kept only when the styles still fit the old lines.
bool lines_may_be_kept(const BlockWriteRequest& request) {
    if (request.paragraph_marks) {
        return false;
    }
    const auto now = styles_in_use(*request.content);
    const auto then = styles_in_use(*request.snapshot);
    for (const std::uint64_t s : now) {
        const bool known = std::ranges::any_of(then, [&](std::uint64_t t) {
            return layout::text_styles_equal(request.content->styles[s], request.snapshot->styles[t]);
        });
        if (!known) {
            return false;
        }
    }
    if (now.empty()) {
        return true;
    }
    const layout::TextStyle& first = request.content->styles[now.front()];
    const float h0 = effective_style_height(first);
    for (const std::uint64_t s : now) {
        const layout::TextStyle& style = request.content->styles[s];
        if (std::fabs(effective_style_height(style) - h0) > 0.01F * std::max(h0, 1.0F) ||
            std::fabs(style.rise - first.rise) > 0.001F) {
            return false;
        }
    }
    return true;
}


// The run after whose text object the new lines go, and the
// inverse of its transformation.
struct Anchor {
    std::uint64_t run = 0;
    content::Matrix inverse = content::identity_matrix;
};

std::expected<Anchor, error::CoreError> find_anchor(const BlockWriteRequest& request) {
    std::optional<std::uint64_t> highest;
    for (const layout::BlockLine& line : request.source->lines) {
        for (const layout::BlockSegment& piece : line.segments) {
            highest = std::max(highest.value_or(0), piece.run);
        }
        for (const layout::OverprintSegment& piece : line.overprint_segments) {
            highest = std::max(highest.value_or(0), piece.run);
        }
    }
    if (!highest) {
        return std::unexpected(block_refusal("bloc vide"));
    }
    if (*highest >= request.runs.size()) {
        return std::unexpected(block_refusal("run du bloc introuvable"));
    }
    const content::ShownText& run = request.runs[*highest];
    if (!run.end_location) {
        return std::unexpected(block_refusal("bloc de texte sans ET"));
    }
    auto inverse = invert_affine_matrix(run.ctm);
    if (!inverse) {
        return std::unexpected(block_refusal("matrice de transformation dégénérée"));
    }
    return Anchor{*highest, *inverse};
}

// Removal flags for every glyph of the removed source lines.
std::expected<std::map<std::uint64_t, std::vector<std::uint8_t>>, error::CoreError>
removal_flags(const BlockWriteRequest& request, const std::vector<LineKeep>& keep) {
    std::map<std::uint64_t, std::vector<std::uint8_t>> flags;
    auto mark = [&](std::uint64_t run, std::uint64_t first, std::uint64_t end) -> bool {
        if (run >= request.runs.size()) {
            return false;
        }
        auto [it, inserted] = flags.try_emplace(run);
        if (inserted) {
            it->second.assign(request.runs[run].glyphs.size(), 0);
        }
        for (std::uint64_t g = first; g < end && g < it->second.size(); ++g) {
            it->second[g] = 1;
        }
        return true;
    };
    for (std::size_t l = 0; l < request.source->lines.size(); ++l) {
        if (l < keep.size() && keep[l].kept) {
            continue;
        }
        const layout::BlockLine& line = request.source->lines[l];
        for (const layout::BlockSegment& piece : line.segments) {
            if (!mark(piece.run, piece.first_glyph, piece.end_glyph)) {
                return std::unexpected(block_refusal("run du bloc introuvable"));
            }
        }
        for (const layout::OverprintSegment& piece : line.overprint_segments) {
            if (!mark(piece.run, piece.first_glyph, piece.end_glyph)) {
                return std::unexpected(block_refusal("run du bloc introuvable"));
            }
        }
    }
    return flags;
}

// The new lines as content, inserted after the anchor's ET.
std::expected<void, error::CoreError> write_new_lines(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const BlockWriteRequest& request,
    PageContentEdits& edits,
    const Anchor& anchor,
    const std::vector<std::size_t>& lines,
    bool block_mark) {
    const content::ShownText& run = request.runs[anchor.run];
    const ContentSource& target = run.end_location->origin;
    const auto* form = std::get_if<content::FormOrigin>(&target);
    const InsertionPoint point{request.page, form != nullptr ? std::optional(form->id) : std::nullopt};
    auto slots = ensure_font_resources(
        document, journal, point, request.content->styles, request.fonts, line_text_uses(*request.lines, lines));
    if (!slots) {
        return std::unexpected(slots.error());
    }
    const auto opacities =
        collect_block_opacities(request.content->styles, request.lines->lines, lines, run.fill_alpha);
    auto table = ensure_opacity_gstates(document, journal, request.page, target, opacities);
    if (!table) {
        return std::unexpected(table.error());
    }
    const std::vector<emit::SourceRun> source_runs = emit::source_runs_of(request.runs);
    emit::BlockEmitContext context;
    context.model = request.content;
    context.source_runs = source_runs;
    context.slots = std::move(*slots);
    context.opacities = std::move(*table);
    context.block = anchor.inverse;
    context.initial_opacity = run.fill_alpha;
    context.initial_line_width = run.line_width;
    context.lines = request.lines;
    if (request.paragraph_marks) {
        context.properties = block_properties_text(*request.paragraph_marks, anchor.inverse);
    }
    auto text = emit::write_bidi_lines(context, lines, block_mark);
    if (!text) {
        return std::unexpected(block_refusal(std::move(text.error())));
    }
    if (text->empty()) {
        return {};
    }
    if (auto cached = ensure_source_bytes_cached(edits, document, request.page, target); !cached) {
        return cached;
    }
    const std::uint64_t at = run.end_location->range_end;
    source_edit_list(edits, target).push_back(ContentEdit{at, at, std::move(*text)});
    return {};
}

} // namespace

bool content_equals_snapshot(const layout::LayoutModel& a, const layout::LayoutModel& b) {
    if (a.glyphs.size() != b.glyphs.size() || a.paragraphs.size() != b.paragraphs.size()) {
        return false;
    }
    for (std::size_t p = 0; p < a.paragraphs.size(); ++p) {
        const auto& x = a.paragraphs[p];
        const auto& y = b.paragraphs[p];
        if (x.label_style != y.label_style || x.first_line_indent != y.first_line_indent ||
            x.line_spacing_kind != y.line_spacing_kind || x.line_spacing != y.line_spacing ||
            x.space_before != y.space_before || x.space_after != y.space_after || x.left_indent != y.left_indent ||
            x.right_indent != y.right_indent || x.list_kind != y.list_kind || x.list_level != y.list_level) {
            return false;
        }
    }
    for (std::size_t g = 0; g < a.glyphs.size(); ++g) {
        const auto& x = a.glyphs[g];
        const auto& y = b.glyphs[g];
        if (x.code_point != y.code_point || x.style >= a.styles.size() || y.style >= b.styles.size() ||
            !layout::text_styles_equal(a.styles[x.style], b.styles[y.style])) {
            return false;
        }
    }
    return true;
}

bool line_shows_text(const layout::ComposedLine& line) {
    const auto shows = [](const std::string& text) { return !text.empty() && !fonts::is_white_space_text(text); };
    return std::ranges::any_of(line.runs, [&](const layout::ComposedRun& r) { return shows(r.text); }) ||
           (line.label && shows(line.label->text));
}

float effective_style_height(const layout::TextStyle& style) {
    const auto& m = style.matrix;
    const float n = std::hypot(m[0], m[1]);
    if (!std::isfinite(n) || n < 1e-6F) {
        return std::fabs(style.font_size);
    }
    const float h = std::fabs(style.font_size * (m[3] * m[0] / n - m[2] * m[1] / n));
    if (!std::isfinite(h) || h < 1e-6F) {
        return std::fabs(style.font_size);
    }
    return std::max(h, 0.1F);
}

std::vector<std::uint64_t> styles_in_use(const layout::LayoutModel& content) {
    std::vector<bool> used(content.styles.size(), false);
    for (const layout::LayoutGlyph& glyph : content.glyphs) {
        if (glyph.style < used.size()) {
            used[glyph.style] = true;
        }
    }
    std::vector<std::uint64_t> out;
    for (std::size_t s = 0; s < used.size(); ++s) {
        if (used[s]) {
            out.push_back(s);
        }
    }
    return out;
}

std::optional<content::Matrix> invert_affine_matrix(const content::Matrix& m) {
    const float det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det)) {
        return std::nullopt;
    }
    const content::Matrix inverse{
        m[3] / det, -m[1] / det, -m[2] / det, m[0] / det,
        (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det};
    if (!std::ranges::all_of(inverse, [](float v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    return inverse;
}

std::string block_properties_text(const BlockMarkProperties& marks, const content::Matrix& inverse) {
    BlockMarkProperties user = marks;
    const float s = std::sqrt(std::fabs(inverse[0] * inverse[3] - inverse[1] * inverse[2]));
    user.origin_x = inverse[0] * marks.origin_x + inverse[2] * marks.origin_y + inverse[4];
    user.origin_y = inverse[1] * marks.origin_x + inverse[3] * marks.origin_y + inverse[5];
    user.width = marks.width * s;
    if (user.height) {
        *user.height *= s;
    }
    for (ParagraphLayout& p : user.paragraphs) {
        if (p.first_line_indent) {
            *p.first_line_indent *= s;
        }
        if (p.spacing == ParagraphLayout::Spacing::Exact) {
            p.spacing_value *= s;
        }
        p.space_before *= s;
        p.space_after *= s;
        p.left_indent *= s;
        p.right_indent *= s;
    }
    return format_block_properties(user);
}

std::expected<void, error::CoreError> delete_located_operator(
    PageContentEdits& edits, const pdf::Document& document, pdf::ObjectId page, const AttachedOperator& op) {
    if (auto cached = ensure_source_bytes_cached(edits, document, page, op.source); !cached) {
        return cached;
    }
    source_edit_list(edits, op.source).push_back(ContentEdit{op.start, op.end, {}});
    return {};
}

std::expected<BlockWriteResult, error::CoreError> write_text_block_content(
    pdf::Document& document, ObjectEditJournal& journal, const BlockWriteRequest& request, PageContentEdits& edits) {
    BlockWriteResult result;
    const auto ranges = source_ranges(request);
    for (std::size_t i = 0; i < request.lines->lines.size(); ++i) {
        const std::optional<GlyphRange> range = i < ranges.size() ? ranges[i] : std::nullopt;
        result.keep.push_back(LineKeep{line_unchanged(request, range, i), i});
    }
    if (request.text_unchanged ||
        (content_equals_snapshot(*request.content, *request.snapshot) && !request.placement_changed)) {
        return result;
    }
    if (!lines_may_be_kept(request)) {
        for (LineKeep& entry : result.keep) {
            entry.kept = false;
        }
    }
    auto flags = removal_flags(request, result.keep);
    if (!flags) {
        return std::unexpected(flags.error());
    }
    std::vector<std::size_t> lines;
    bool visible = false;
    for (const LineKeep& entry : result.keep) {
        if (entry.kept) {
            continue;
        }
        lines.push_back(entry.line);
        visible = visible || line_shows_text(request.lines->lines[entry.line]);
    }
    std::vector<const AttachedOperator*> deleted;
    for (const AttachedOperator& op : request.attached) {
        if (op.line >= result.keep.size() || !result.keep[op.line].kept) {
            deleted.push_back(&op);
        }
    }
    if (!visible && flags->empty() && deleted.empty()) {
        return result;
    }
    auto anchor = find_anchor(request);
    if (!anchor) {
        return std::unexpected(anchor.error());
    }
    for (const AttachedOperator* op : deleted) {
        if (auto removed = delete_located_operator(edits, document, request.page, *op); !removed) {
            return std::unexpected(removed.error());
        }
    }
    for (const auto& [run, run_flags] : *flags) {
        if (request.runs[run].note) {
            return std::unexpected(block_refusal(*request.runs[run].note));
        }
        if (std::ranges::none_of(run_flags, [](std::uint8_t f) { return f != 0; })) {
            continue;
        }
        for (std::size_t p = 0; p < run_flags.size(); ++p) {
            if (run_flags[p] != 0) {
                mark_glyphs_removed(edits, run, run_flags.size(), p, p + 1);
            }
        }
    }
    if (visible) {
        const bool block_mark = std::ranges::none_of(result.keep, [](const LineKeep& e) { return e.kept; });
        if (auto written = write_new_lines(document, journal, request, edits, *anchor, lines, block_mark); !written) {
            return std::unexpected(written.error());
        }
    }
    result.splice = true;
    return result;
}

} // namespace quorvane::core::text_edit::writer
