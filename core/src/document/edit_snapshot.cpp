#include "core/src/document/edit_snapshot.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/view.hpp"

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
    auto bytes = object_io::save_pdfium_document_to_bytes(loaded);
    if (!bytes) {
        return std::unexpected(error::CoreError{error::EngineFailure{bytes.error()}});
    }
    const int pages = loaded.page_count();
    return EditSnapshot{
        .bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)),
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
    // The bytes are the document's own earlier state, not a rewrite of its
    // signed revisions: no warning about signatures.
    return signatures::reload_engine_document_checked(
        document, *snapshot.bytes, snapshot.page_count, true);
}

} // namespace quorvane::core::document
