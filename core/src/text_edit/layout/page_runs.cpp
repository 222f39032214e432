#include "core/src/text_edit/layout/page_runs.hpp"

#include "core/src/text_edit/content/font_loading.hpp"
#include "core/src/text_edit/content/interpreter.hpp"

#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvane::core::text_edit::layout {

namespace {

std::uint64_t text_object_key(const content::ShownText& text) {
    std::uint64_t key = std::hash<std::uint64_t>{}(text.bt_index);
    std::visit(
        [&key](const auto& origin) {
            using Origin = std::decay_t<decltype(origin)>;
            if constexpr (std::is_same_v<Origin, content::PageOrigin>) {
                key ^= std::hash<std::uint64_t>{}(origin.piece + 1) * 0x9E3779B97F4A7C15ULL;
            } else {
                key ^= (std::hash<std::uint64_t>{}(origin.id.number) * 0xC2B2AE3D27D4EB4FULL) ^
                       (std::uint64_t{origin.id.generation} << 48U) ^ 0x5555;
            }
        },
        text.location.origin);
    return key;
}

InterpretedRun run_of_shown_text(content::ShownText&& text) {
    InterpretedRun run;
    const content::Matrix m = content::multiply_matrices(text.text_matrix_before, text.ctm);
    run.matrix = {m[0], m[1], m[2], m[3]};
    TextStyle& style = run.style;
    style.font_name = text.font_resource_name;
    style.font_ref = text.font_object.id;
    style.font = text.font;
    style.fill_color = std::move(text.fill_color);
    style.stroke_color = std::move(text.stroke_color);
    style.font_size = text.font_size;
    style.char_spacing = text.char_spacing;
    style.word_spacing = text.word_spacing;
    style.horizontal_scale = text.horizontal_scaling;
    style.leading = text.leading;
    style.rise = text.rise;
    style.fill_opacity = text.fill_alpha;
    style.line_width = text.line_width;
    style.marked_bold = text.bold;
    style.marked_italic = text.italic;
    style.render_mode = text.render_mode;
    style.matrix = run.matrix;
    run.glyphs = std::move(text.glyphs);
    for (const content::TextAdjustment& adjustment : text.adjustments) {
        run.adjustments.emplace_back(adjustment.glyph_index, adjustment.value);
    }
    if (const auto* form = std::get_if<content::FormOrigin>(&text.location.origin)) {
        run.form_xobject = form->id;
    }
    run.lock_text = std::move(text.note);
    if (text.block) {
        run.block_id = text.block->sequence;
        run.saved_layout = std::move(text.block->layout);
    }
    run.paragraph_index = text.paragraph_index;
    run.list_label = text.list_mark;
    run.text_object = text_object_key(text);
    return run;
}

DecorationCandidate candidate_of_shape(const content::ShapeMark& mark) {
    DecorationCandidate candidate;
    if (const auto* form = std::get_if<content::FormOrigin>(&mark.origin)) {
        candidate.location.form = form->id;
        candidate.location.form_name = form->path.empty() ? std::string() : form->path.back();
    } else {
        candidate.location.piece = std::get<content::PageOrigin>(mark.origin).piece;
    }
    candidate.location.range_start = mark.range_start;
    candidate.location.range_end = mark.range_end;
    candidate.location.operation_index = mark.operation_index;
    candidate.colour = mark.colour;
    for (std::size_t i = 0; i < 4; ++i) {
        candidate.corners[i] = {mark.corners[i].x, mark.corners[i].y};
    }
    switch (mark.kind) {
    case content::ShapeMarkKind::Underline:
        candidate.infer_kind = false;
        candidate.kind = 0;
        break;
    case content::ShapeMarkKind::Strike:
        candidate.infer_kind = false;
        candidate.kind = 1;
        break;
    case content::ShapeMarkKind::Background:
        candidate.infer_kind = false;
        candidate.kind = 2;
        break;
    case content::ShapeMarkKind::Painted:
        break;
    }
    return candidate;
}

} // namespace

InterpretedPageText interpret_page_text_runs(
    const pdf::Document& document,
    const content::PageContents& contents,
    const pdf::Dictionary* resources,
    fonts::FontCache& cache) {
    content::ContentInterpreter interpreter =
        content::new_content_interpreter(document, content::cached_font_loader(cache, document));
    content::GraphicsState state = content::initial_page_graphics_state();
    content::GraphicsStateStack stack;
    const content::ContentPiece whole{0, 0, contents.bytes.size()};
    const std::span<const content::ContentPiece> pieces =
        contents.pieces.empty() ? std::span<const content::ContentPiece>(&whole, 1)
                                : std::span<const content::ContentPiece>(contents.pieces);
    content::interpret_content_stream(
        interpreter,
        std::string_view(contents.bytes),
        content::PageStream{pieces},
        {},
        resources,
        state,
        stack);
    content::note_texts_of_repeated_forms(interpreter);
    InterpretedPageText result;
    result.form_draw_counts = std::move(interpreter.form_draw_counts);
    for (const content::ShapeMark& mark : interpreter.content.shape_marks) {
        result.decorations.push_back(candidate_of_shape(mark));
    }
    result.runs.reserve(interpreter.content.shown_texts.size());
    for (content::ShownText& text : interpreter.content.shown_texts) {
        result.runs.push_back(run_of_shown_text(std::move(text)));
    }
    return result;
}

} // namespace quorvane::core::text_edit::layout
