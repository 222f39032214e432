// The state of a document from before a change, kept so that the change can
// be taken back: the engine document written to bytes with its page count.
// Taken on the thread that holds the document; restoring puts the bytes back
// in place of the engine document inside the same handle.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

namespace quorvane::core::document {

struct EditSnapshot {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes{};
    std::uint64_t page_count = 0;
    std::uint64_t edit_counter = 0; // the document's counter when it was taken
};

// What a snapshot is made from, taken on the thread that holds the document
// without writing anything: the engine document (its own reference, so that
// the document handle itself stays unshared) and the edit counter then.
struct DocumentEditSource {
    engine::EngineDocumentPtr engine_document{};
    std::uint64_t edit_counter = 0;
};

DocumentEditSource snapshot_document_for_edit(const OpenDocument& document);

// Writes the source's engine document to bytes under the engine lock (an
// update appended to the bytes it was loaded from when the engine can write
// one, else a whole new file); may run on any thread. EngineFailure when the
// engine refuses to write it.
std::expected<EditSnapshot, error::CoreError> load_edit_working_copy(const DocumentEditSource& source);

// The document as the engine would write it now, under the engine lock.
// EngineFailure when the engine refuses to write it.
std::expected<EditSnapshot, error::CoreError> start_document_edit(const OpenDocument& document);

// Loads the snapshot's bytes with the document's password and installs them
// in place of the engine document (the edit counter advances, the caches
// derived from the old document are reset). Bytes that no longer begin with
// a signed document's signed revision mark its signatures lost. On failure
// the document is unchanged.
std::expected<void, error::CoreError>
commit_document_edit(OpenDocument& document, const EditSnapshot& snapshot);

} // namespace quorvane::core::document
