#include "core/src/text_edit/writer/transaction.hpp"

#include "core/src/text_edit/writer/journal_update.hpp"
#include "core/src/text_edit/writer/page_content.hpp"

#include <variant>

namespace quorvane::core::text_edit::writer {

namespace {

bool same_frame(const layout::BlockFrame& a, const layout::BlockFrame& b) {
    return a.origin == b.origin && a.x_axis == b.x_axis && a.y_axis == b.y_axis && a.width == b.width &&
           a.max_height == b.max_height && a.alignment == b.alignment && a.line_spacing == b.line_spacing &&
           a.first_line_indent == b.first_line_indent;
}

// The decorations read with the block, located in the same terms as the runs
// (a form's origin taken from a run of that form when there is one).
std::vector<AttachedOperator> attached_operators(
    const api::PageTextBlocks& blocks, std::uint64_t block, std::span<const content::ShownText> runs) {
    std::vector<AttachedOperator> out;
    if (block >= blocks.decoration_sources.size()) {
        return out;
    }
    for (const layout::DecorationSource& decoration : blocks.decoration_sources[block]) {
        const layout::DecorationLocation& at = decoration.location;
        ContentSource source = content::PageOrigin{at.piece};
        if (at.form) {
            source = content::FormOrigin{{at.form_name}, *at.form};
            for (const content::ShownText& run : runs) {
                const auto* form = std::get_if<content::FormOrigin>(&run.location.origin);
                if (form != nullptr && form->id == *at.form) {
                    source = *form;
                    break;
                }
            }
        }
        out.push_back(AttachedOperator{decoration.line, source, at.range_start, at.range_end});
    }
    return out;
}

} // namespace

std::expected<TextWriteOutcome, error::CoreError> write_text_edit_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    const ReferenceCounts& counts,
    const api::TextEditor& editor) {
    TextWriteOutcome outcome;
    outcome.bytes.assign(file.begin(), file.end());
    if (editor.new_block) {
        return std::unexpected(error::core_error_damaged_structure("bloc nouveau : écriture non prise en charge"));
    }
    if (!editor.blocks || editor.block_ref.block >= editor.blocks->blocks.size()) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    const api::PageTextBlocks& blocks = *editor.blocks;
    pdf::Document document = view;
    fonts::FontCache cache;
    const content::InterpretedContent page =
        interpret_page_for_writing(document, blocks.page_object, cache);
    if (page.shown_texts.size() != blocks.runs.size()) {
        return std::unexpected(error::CoreError{error::TextBlockChanged{}});
    }
    const api::LineLayout& layout = api::compute_line_layout(editor);
    BlockWriteRequest request;
    request.runs = page.shown_texts;
    request.attached = attached_operators(blocks, editor.block_ref.block, page.shown_texts);
    request.page = blocks.page_object;
    request.source = &blocks.blocks[editor.block_ref.block];
    request.snapshot = &editor.snapshot;
    request.content = layout.scaled_model ? &*layout.scaled_model : &editor.content;
    request.lines = &layout.composed;
    request.counts = &counts;
    request.placement_changed = !same_frame(editor.placement, editor.placement_at_open);
    ObjectEditJournal journal = begin_object_edit(document);
    PageContentEdits edits;
    auto written = write_text_block_content(document, journal, request, edits);
    if (!written) {
        return std::unexpected(written.error());
    }
    outcome.keep = std::move(written->keep);
    if (!written->splice) {
        return outcome;
    }
    if (auto rewritten =
            rewrite_page_contents(std::move(edits), document, journal, blocks.page_object, page.shown_texts, counts);
        !rewritten) {
        return std::unexpected(rewritten.error());
    }
    auto appended = append_journaled_update(file, document, journal, encryption);
    if (!appended) {
        return std::unexpected(appended.error());
    }
    outcome.bytes = std::move(*appended);
    outcome.written = true;
    return outcome;
}

} // namespace quorvane::core::text_edit::writer
