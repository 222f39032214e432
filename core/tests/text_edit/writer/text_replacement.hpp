// A text edit for the writer's round-trip tests, fuzzing and benchmarks:
// glyphs [first, end) of one run of a page are cut out of their operator and
// a new text is written in the run's font where the first of them stood, in
// its own text object after the run's, then the change is appended to the
// file as one incremental update.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/reference_index.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/src/text_edit/writer/contents.hpp"
#include "core/src/text_edit/writer/emit/emit.hpp"
#include "core/src/text_edit/writer/journal_update.hpp"
#include "core/src/text_edit/writer/page_content.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer::testing {

struct TextReplacement {
    std::size_t page = 0;
    std::size_t run = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::string text{};
};

struct ReplacementResult {
    std::vector<std::uint8_t> bytes{};
    // The page-space box of the glyphs removed and the text written.
    std::array<float, 4> box{0, 0, 0, 0};
};

// The edit made on `document`, the object-level reading of `file` (changed
// in place; rolled back on failure), with the references counted in `counts`.
inline std::expected<ReplacementResult, std::string> replace_run_text_in(
    pdf::Document& document,
    std::span<const std::uint8_t> file,
    pdf::ObjectId page,
    const ReferenceCounts& counts,
    const TextReplacement& edit) {
    fonts::FontCache cache;
    const content::InterpretedContent content = interpret_page_for_writing(document, page, cache);
    if (edit.run >= content.shown_texts.size()) {
        return std::unexpected(std::string("run absent"));
    }
    const content::ShownText& run = content.shown_texts[edit.run];
    if (edit.first >= edit.end || edit.end > run.glyphs.size() || !run.end_location || !run.font) {
        return std::unexpected(std::string("glyphes absents"));
    }
    // The new text, in the run's font and state, from the first removed glyph.
    layout::LayoutModel model;
    layout::TextStyle style;
    style.font = run.font;
    style.font_size = run.font_size;
    style.char_spacing = run.char_spacing;
    style.horizontal_scale = run.horizontal_scaling;
    style.fill_color = run.fill_color;
    style.render_mode = run.render_mode == 3 ? 0 : run.render_mode;
    model.styles.push_back(style);
    emit::BlockEmitContext context;
    context.model = &model;
    context.slots.push_back(
        emit::FontSlot{.resource_name = run.font_resource_name, .font = run.font, .document_font = false});
    // Styles hold the page-space text matrix; the block matrix takes page
    // space back to the user space of the text object (the inverse CTM).
    const content::Matrix& ctm = run.ctm;
    const float det = ctm[0] * ctm[3] - ctm[1] * ctm[2];
    if (det == 0) {
        return std::unexpected(std::string("matrice dégénérée"));
    }
    const content::Matrix page_matrix = content::multiply_matrices(run.text_matrix_before, ctm);
    model.styles[0].matrix = {page_matrix[0], page_matrix[1], page_matrix[2], page_matrix[3]};
    context.block = {
        ctm[3] / det, -ctm[1] / det, -ctm[2] / det, ctm[0] / det,
        (ctm[2] * ctm[5] - ctm[3] * ctm[4]) / det, (ctm[1] * ctm[4] - ctm[0] * ctm[5]) / det};
    const std::array<float, 2> at = run.glyphs[edit.first].position;
    layout::ComposedRun segment;
    segment.text = edit.text;
    segment.page_origin = at;
    auto codes = run.font->encode(edit.text);
    if (!codes) {
        return std::unexpected(std::string("texte impossible à coder"));
    }
    const float n = std::hypot(page_matrix[0], page_matrix[1]);
    float written = 0;
    for (const fonts::DecodedGlyph& g : run.font->decode(*codes)) {
        segment.advances.push_back(
            (std::trunc(g.width) / 1000 * run.font_size + run.char_spacing) * run.horizontal_scaling * n);
        written += segment.advances.back();
    }
    std::string operators = "\nq\nBT\n";
    auto emitted = emit::emit_text_operators(context, operators, segment, true, 0, segment.advances.size(), false);
    if (!emitted) {
        return std::unexpected(emitted.error());
    }
    operators += "ET\nQ\n";

    PageContentEdits edits;
    mark_glyphs_removed(edits, edit.run, run.glyphs.size(), edit.first, edit.end);
    const ContentSource& et_source = run.end_location->origin;
    if (auto cached = ensure_source_bytes_cached(edits, document, page, et_source); !cached) {
        return std::unexpected(error::to_string(cached.error()));
    }
    if (*emitted) {
        const std::uint64_t after_et = run.end_location->range_end;
        source_edit_list(edits, et_source).push_back(ContentEdit{after_et, after_et, operators});
    }
    ObjectEditJournal journal = begin_object_edit(document);
    auto rewritten =
        rewrite_page_contents(std::move(edits), document, journal, page, content.shown_texts, counts);
    if (!rewritten) {
        apply_object_changes(journal, document);
        return std::unexpected(error::to_string(rewritten.error()));
    }
    auto appended = append_journaled_update(file, document, journal, nullptr);
    if (!appended) {
        apply_object_changes(journal, document);
        return std::unexpected(error::to_string(appended.error()));
    }
    ReplacementResult result;
    result.bytes = std::move(*appended);
    // Page-space box: the removed glyphs' origins and advances, the new text's
    // run along the same baseline, one font size up and a third down.
    float x0 = at[0];
    float x1 = at[0];
    for (std::size_t g = edit.first; g < edit.end; ++g) {
        x0 = std::min(x0, run.glyphs[g].position[0]);
        x1 = std::max(x1, run.glyphs[g].position[0] + run.glyphs[g].advance);
    }
    x1 = std::max(x1, at[0] + written);
    const float size = std::fabs(run.font_size) * n;
    result.box = {x0, at[1] - size / 3, x1, at[1] + size};
    return result;
}

// The same from the file's bytes alone.
inline std::expected<ReplacementResult, std::string>
replace_run_text(std::span<const std::uint8_t> file, const TextReplacement& edit) {
    auto parsed = pdf::parse_document(file);
    if (!parsed) {
        return std::unexpected(std::string("document illisible"));
    }
    auto pages = object_io::collect_page_tree_object_ids(*parsed);
    if (!pages || edit.page >= pages->size()) {
        return std::unexpected(std::string("page absente"));
    }
    const image_edit::ReferenceIndex index = image_edit::build_object_reference_index(*parsed);
    return replace_run_text_in(*parsed, file, (*pages)[edit.page], index.reference_counts, edit);
}

} // namespace quorvane::core::text_edit::writer::testing
