#include "app/src/edit/block_editing.hpp"

#include "core/src/document/edit_outcome.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/text_edit/api/commands.hpp"
#include "core/src/text_edit/api/document.hpp"
#include "core/src/text_edit/writer/transaction.hpp"

namespace quorvane::app::edit {

std::expected<std::shared_ptr<BlockEditing>, core::error::CoreError>
open_block_editing(const core::engine::OpenDocumentCore& document, const BlockRef& block) {
    auto editor = core::text_edit::api::open_page_text_editing(
        document, core::text_edit::api::TextBlockRef{block.page, block.block, block.revision});
    if (!editor) {
        return std::unexpected(std::move(editor.error()));
    }
    auto editing = std::make_shared<BlockEditing>();
    editing->original = core::text_edit::layout::glyphs_to_string(editor->content.glyphs);
    editing->text = editing->original;
    editing->block = block;
    editing->editor = std::move(*editor);
    return editing;
}

std::expected<void, core::error::CoreError>
write_block_text(core::document::OpenDocument& document, const BlockEditing& editing) {
    core::text_edit::api::TextEditor editor = editing.editor;
    const auto replaced = core::text_edit::api::apply_text_edit_command(
        editor, core::text_edit::api::command::ReplaceRange{
                    .text = editing.text, .start = 0, .end = editor.content.glyphs.size()});
    if (!replaced) {
        return std::unexpected(replaced.error());
    }
    auto written = core::text_edit::writer::write_text_edit_to_document(document, editor);
    if (!written) {
        return std::unexpected(std::move(written.error()));
    }
    auto installed = core::document::install_edit_outcome(document, std::move(*written));
    if (!installed) {
        return std::unexpected(std::move(installed.error()));
    }
    return {};
}

void record_block_edit_step(BlockEditing& editing, std::string before) {
    editing.undo_steps.push_back(std::move(before));
    editing.redo_steps.clear();
}

} // namespace quorvane::app::edit
