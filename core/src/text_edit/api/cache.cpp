#include "core/src/text_edit/api/cache.hpp"

#include "core/src/reduce/page_attributes.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/layout/bidi.hpp"
#include "core/src/text_edit/api/editing_fonts.hpp"
#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/fonts/standard14.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "core/src/text_edit/layout/display.hpp"
#include "core/src/text_edit/layout/edit.hpp"
#include "core/src/text_edit/layout/page_runs.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace quorvane::core::text_edit::api {

namespace {

using layout::BlockLockKind;
using layout::BlockLockReason;

constexpr std::string_view repeated_text =
    "XObject de formulaire dessiné plusieurs fois sur la page";
constexpr std::string_view vertical_text = "écriture verticale";

BlockLockReason lock_of_run_text(const std::string& text) {
    if (text == repeated_text) {
        return BlockLockReason{BlockLockKind::Repeated};
    }
    if (text == vertical_text) {
        return BlockLockReason{BlockLockKind::Vertical};
    }
    return BlockLockReason{BlockLockKind::Other, {}, text};
}

struct GlyphCounts {
    std::size_t counted = 0;
    std::size_t unreadable = 0;
};

void count_glyphs(
    GlyphCounts& counts,
    const layout::InterpretedRun& run,
    std::uint64_t first,
    std::uint64_t end) {
    if (first > end || end > run.glyphs.size()) {
        return;
    }
    for (std::uint64_t g = first; g < end; ++g) {
        const std::string& text = run.glyphs[g].text;
        if (text.empty()) {
            ++counts.counted;
            ++counts.unreadable;
        } else if (!layout::text_is_blank(text)) {
            ++counts.counted;
            if (text.find("\xEF\xBF\xBD") != std::string::npos) {
                ++counts.unreadable;
            }
        }
    }
}

std::vector<std::uint64_t> runs_of_block(const layout::TextBlock& block) {
    std::vector<std::uint64_t> out;
    for (const layout::BlockLine& line : block.lines) {
        for (const layout::BlockSegment& segment : line.segments) {
            out.push_back(segment.run);
        }
        for (const layout::OverprintSegment& segment : line.overprint_segments) {
            out.push_back(segment.run);
        }
    }
    return out;
}

std::string block_key_text(
    const layout::TextBlock& block,
    const std::optional<layout::BlockLayout>& block_layout,
    std::span<const layout::InterpretedRun> runs) {
    if (block_layout) {
        if (block.right_to_left) {
            std::u32string visual;
            for (const auto& [index, ch] : layout::reorder_glyphs_bidi(block_layout->model.glyphs, true)) {
                visual.push_back(ch);
            }
            return support::to_utf8(visual);
        }
        return layout::glyphs_to_string(block_layout->model.glyphs);
    }
    std::string text;
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        if (l > 0) {
            text += '\n';
        }
        for (const layout::BlockSegment& segment : block.lines[l].segments) {
            if (segment.run >= runs.size()) {
                continue;
            }
            const auto& glyphs = runs[segment.run].glyphs;
            for (std::uint64_t g = segment.first_glyph; g < segment.end_glyph && g < glyphs.size();
                 ++g) {
                text += glyphs[g].text;
            }
        }
    }
    return text;
}

std::array<float, 4> line_rect(
    const layout::BlockLine& line,
    std::span<const layout::InterpretedRun> runs,
    const layout::ViewPlacement& placement) {
    if (!line.segments.empty() && line.segments.front().run < runs.size()) {
        const layout::InterpretedRun& run = runs[line.segments.front().run];
        if (const std::optional<layout::RunAxes> axes = layout::run_axes(run)) {
            const float up = layout::ascent_factor(run.style);
            const float down = layout::descent_factor(run.style);
            const float size = std::max(std::fabs(run.style.font_size * axes->k), 0.1F);
            const float offset = run.style.rise * std::fabs(axes->k);
            return layout::frame_rect_to_view_bounds(
                placement,
                line.origin,
                axes->x,
                axes->y,
                {0, offset + size * down, line.extent, offset + size * up});
        }
    }
    const auto p = layout::page_to_view(placement, line.origin);
    return {p[0], p[1], p[0], p[1]};
}

std::array<float, 4> union_of(const std::vector<std::array<float, 4>>& rects) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<float, 4> out{inf, inf, -inf, -inf};
    for (const auto& rect : rects) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (std::isnan(rect[i])) {
                continue;
            }
            out[i] = i < 2 ? std::min(out[i], rect[i]) : std::max(out[i], rect[i]);
        }
    }
    return out;
}

} // namespace

std::optional<BlockLockReason>
block_lock_from_runs(const layout::TextBlock& block, std::span<const layout::InterpretedRun> runs) {
    if (block.right_to_left) {
        return BlockLockReason{BlockLockKind::Rtl};
    }
    bool any_segment = false;
    bool invisible = false;
    GlyphCounts counts;
    for (const layout::BlockLine& line : block.lines) {
        // The line's segments, then its overprints, read in place.
        const std::size_t own = line.segments.size();
        for (std::size_t r = 0; r < own + line.overprint_segments.size(); ++r) {
            const layout::BlockSegment segment =
                r < own ? line.segments[r]
                        : layout::BlockSegment{
                              line.overprint_segments[r - own].run,
                              line.overprint_segments[r - own].first_glyph,
                              line.overprint_segments[r - own].end_glyph};
            any_segment = true;
            if (segment.run >= runs.size()) {
                return BlockLockReason{BlockLockKind::Structure};
            }
            const layout::InterpretedRun& run = runs[segment.run];
            if (run.lock_text) {
                return lock_of_run_text(*run.lock_text);
            }
            if (run.style.font) {
                if (std::optional<std::string> problem = run.style.font->problem()) {
                    return BlockLockReason{
                        BlockLockKind::FontProblem,
                        std::string(fonts::strip_font_subset_tag(run.style.font->name())),
                        std::move(*problem)};
                }
            }
            invisible = invisible || run.style.render_mode == 3;
            count_glyphs(counts, run, segment.first_glyph, segment.end_glyph);
        }
    }
    if (!any_segment) {
        return BlockLockReason{BlockLockKind::Empty};
    }
    if (invisible) {
        return BlockLockReason{BlockLockKind::Ocr};
    }
    if (counts.counted > 0 &&
        static_cast<float>(counts.unreadable) > 0.1F * static_cast<float>(counts.counted)) {
        return BlockLockReason{BlockLockKind::Unreadable};
    }
    if (!layout::compute_block_frame(block, runs)) {
        return BlockLockReason{BlockLockKind::Structure};
    }
    return std::nullopt;
}

std::expected<PageTextLayout, error::CoreError> build_page_text_layout(
    const pdf::Document& document,
    fonts::FontCache& font_cache,
    std::uint64_t page_index,
    pdf::ObjectId page_object,
    float user_unit,
    std::uint64_t generation,
    const layout::ViewPlacement& placement,
    const layout::ReachableFromOtherPage& reachable_from_other_page) {
    const auto page = document.get_dictionary(page_object);
    if (!page) {
        return std::unexpected(error::core_error_damaged_structure(fmt::format(
            "page ({}, {}) illisible : {}",
            page_object.number,
            page_object.generation,
            page.error().message())));
    }
    const content::PageContents contents = content::read_page_contents(document, **page);
    const pdf::Object* resources_object =
        reduce::get_inherited_page_attribute(document, **page, "Resources");
    const pdf::Dictionary* resources =
        resources_object != nullptr ? pdf::dictionary_of(*resources_object) : nullptr;
    layout::InterpretedPageText interpreted =
        layout::interpret_page_text_runs(document, contents, resources, font_cache);

    PageTextLayout result;
    result.page_object = page_object;
    result.placement = placement;
    result.user_unit = user_unit;
    result.runs = std::move(interpreted.runs);
    auto tables = build_code_by_text_tables(result.runs);
    result.blocks = layout::build_text_blocks(result.runs);
    const auto gaps = estimate_word_gaps(result.blocks, result.runs);
    wrap_page_fonts(result.runs, std::move(tables), gaps);

    layout::FormLocks form_locks;
    for (const layout::InterpretedRun& run : result.runs) {
        if (run.form_xobject && !form_locks.contains(*run.form_xobject)) {
            const auto count = interpreted.form_draw_counts.find(*run.form_xobject);
            form_locks.emplace(
                *run.form_xobject,
                layout::form_xobject_verdict(
                    reachable_from_other_page,
                    count != interpreted.form_draw_counts.end() ? count->second : 0,
                    *run.form_xobject,
                    page_object));
        }
    }

    const std::span<const layout::InterpretedRun> runs = result.runs;
    const std::vector<bool> emulating = layout::runs_emulating_word_spacing(runs);
    result.layouts.reserve(result.blocks.size());
    result.block_infos.reserve(result.blocks.size());
    // The page's blocks share their fonts: each character is measured through
    // a font once per page.
    layout::MeasurementCache measurements;
    // Each glyph's advance as block building measured it, reused to keep the
    // block's source line breaks instead of measuring it again.
    std::vector<float> advances;
    for (std::size_t b = 0; b < result.blocks.size(); ++b) {
        const layout::TextBlock& block = result.blocks[b];
        std::optional<layout::BlockLayout> block_layout =
            layout::build_block_layout(block, runs, &measurements, &advances);
        std::vector<layout::DecorationSource> decorations;
        if (block_layout) {
            if (block_layout->frame.restored == 0 && !block.lines.empty()) {
                layout::keep_source_line_breaks(
                    *block_layout, block.lines.size(), &measurements, &advances);
            }
            layout::normalise_block_styles(block_layout->model);
            layout::fold_tj_word_spacing(block_layout->model, emulating);
            decorations = layout::match_decorations(
                block_layout->model, block, runs, interpreted.decorations);
        }
        result.decoration_sources.push_back(std::move(decorations));

        BlockInfo info;
        info.page_index = page_index;
        info.block_index = b;
        info.generation = generation;
        info.lock = block_lock_from_runs(block, runs);
        if (!info.lock || info.lock->kind == BlockLockKind::Repeated) {
            std::optional<BlockLockReason> verdict;
            bool found = false;
            for (const std::uint64_t run : runs_of_block(block)) {
                if (!found) {
                    verdict = layout::form_lock_of_run(form_locks, runs, run);
                    found = verdict.has_value();
                } else {
                    verdict = layout::merge_form_lock(verdict, form_locks, runs, run);
                }
            }
            if (verdict) {
                info.lock = verdict;
            }
        }
        if (!info.lock && !block_layout) {
            info.lock = BlockLockReason{BlockLockKind::Structure};
        }
        info.key_text = block_key_text(block, block_layout, runs);
        for (const layout::BlockLine& line : block.lines) {
            info.line_rects.push_back(line_rect(line, runs, placement));
        }
        info.bounds = block.lines.empty() ? layout::page_rect_to_view(placement, block.bounds)
                                          : union_of(info.line_rects);
        if (block_layout) {
            const layout::BlockFrame& frame = block_layout->frame;
            if (frame.max_height) {
                info.max_height = *frame.max_height * user_unit;
            }
            info.angle =
                layout::page_direction_angle(placement, frame.origin, frame.x_axis, frame.y_axis);
            info.fit_scale = block_layout->shrink_to_fit == 1 ? block_layout->fit_scale : 1.0F;
            info.fit_allowed = frame.fit_allowed;
        }
        result.block_infos.push_back(std::move(info));
        result.layouts.push_back(std::move(block_layout));
    }
    return result;
}

} // namespace quorvane::core::text_edit::api
