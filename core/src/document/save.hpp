// Saving an open document to a file: over its own file, under a new path, or
// as a copy. The destination is refused before any work when it is marked
// read-only; the bytes are built in memory (an incremental update when
// possible, else a full rewrite) and the destination is replaced atomically,
// so a save never leaves a half-written document behind.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"

#include <expected>
#include <filesystem>

namespace quorvane::core::document {

// What a save needs of the document, taken on the thread that holds it and
// handed to the save's own thread: the engine, a share of the engine
// document, the password, the signature state, and a metadata update that
// stamps the file with the time of the save.
[[nodiscard]] image_edit::purge::DocumentSaveRequest
document_save_request(const OpenDocument& document);

// Writes the document of `request` to `destination`: FileAccess (the path as
// given, the system error) when the destination cannot be resolved, is
// read-only ("le fichier est en lecture seule", checked before the bytes are
// built) or cannot be replaced; the byte builder's error unchanged. Takes no
// lock itself; runs on any thread.
[[nodiscard]] std::expected<image_edit::purge::DocumentSaveSummary, error::CoreError>
save_document_atomically(
    const image_edit::purge::DocumentSaveRequest& request,
    const std::filesystem::path& destination);

} // namespace quorvane::core::document
