#include "core/src/document/edit_snapshot.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/view.hpp"

#include <optional>
#include <vector>

namespace quorvane::core::document {

DocumentEditSource snapshot_document_for_edit(const OpenDocument& document) {
    return DocumentEditSource{.engine_document = document.engine_document, .edit_counter = document.edit_counter};
}

std::expected<EditSnapshot, error::CoreError> load_edit_working_copy(const DocumentEditSource& source) {
    if (!source.engine_document) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"document absent"}});
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const engine::LoadedPdfiumDocument& loaded = source.engine_document->document();
    // Appended to the bytes the document was loaded from when the engine
    // can: a snapshot installed again (undo, a rolled-back change) then keeps
    // the earlier revisions, and with them the signatures of a signed file.
    std::optional<std::vector<std::uint8_t>> appended = object_io::save_pdfium_document_incrementally(loaded);
    if (!appended) {
        auto bytes = object_io::save_pdfium_document_to_bytes(loaded);
        if (!bytes) {
            return std::unexpected(error::CoreError{error::EngineFailure{bytes.error()}});
        }
        appended = std::move(*bytes);
    }
    const int pages = loaded.page_count();
    return EditSnapshot{
        .bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*appended)),
        .page_count = pages > 0 ? static_cast<std::uint64_t>(pages) : 0,
        .edit_counter = source.edit_counter,
    };
}

std::expected<EditSnapshot, error::CoreError> start_document_edit(const OpenDocument& document) {
    return load_edit_working_copy(snapshot_document_for_edit(document));
}

std::expected<void, error::CoreError>
commit_document_edit(OpenDocument& document, const EditSnapshot& snapshot) {
    if (!snapshot.bytes) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"instantané vide"}});
    }
    // The bytes are the document's own earlier state; its signatures stay
    // as long as they still begin with the signed revision.
    const bool appended = signatures::bytes_keep_signed_revision(document, *snapshot.bytes);
    return signatures::reload_engine_document_checked(
        document, *snapshot.bytes, snapshot.page_count, appended);
}

} // namespace quorvane::core::document
