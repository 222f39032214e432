// Saving an open document to a file: over its own file, under a new path, or
// as a copy. The destination is refused before any work when it is marked
// read-only; the bytes are built in memory (an incremental update when
// possible, else a full rewrite), read back to make sure they hold the
// document, and the destination is replaced atomically, so a save never
// leaves a half-written or unreadable document behind.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/purge/saved_bytes.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quorvane::core::document {

// What a save needs of the document, taken on the thread that holds it and
// handed to the save's own thread: the engine, a share of the engine
// document, the password, the signature state, and a metadata update that
// stamps the file with the time of the save.
[[nodiscard]] image_edit::purge::DocumentSaveRequest
document_save_request(const OpenDocument& document);

// Makes the bytes a save writes (image_edit::purge::build_document_save_bytes
// outside tests).
using SaveBytesBuilder =
    std::function<std::expected<image_edit::purge::DocumentSaveBytes, error::CoreError>(
        const image_edit::purge::DocumentSaveRequest&)>;

// Checks that bytes about to replace a file read back as the document: they
// parse at object level, `password` (or none) opens them, and they hold
// `page_count` pages. UnsafeWrite naming the first problem otherwise:
// "relecture impossible : {}" or "{} pages relues au lieu de {}".
[[nodiscard]] std::expected<void, error::CoreError> check_saved_bytes_reopen(
    std::span<const std::uint8_t> bytes,
    const std::optional<std::string>& password,
    std::uint64_t page_count);

// Writes the document of `request` to `destination`: FileAccess (the path as
// given, the system error) when the destination cannot be resolved, is
// read-only ("le fichier est en lecture seule", checked before the bytes are
// built) or cannot be replaced; the byte builder's error unchanged. The bytes
// must pass check_saved_bytes_reopen against the engine document's page
// count before anything is replaced (UnsafeWrite otherwise, the destination
// untouched). Takes no lock itself; runs on any thread.
[[nodiscard]] std::expected<image_edit::purge::DocumentSaveSummary, error::CoreError>
save_document_atomically(
    const image_edit::purge::DocumentSaveRequest& request,
    const std::filesystem::path& destination,
    const SaveBytesBuilder& build = image_edit::purge::build_document_save_bytes);

} // namespace quorvane::core::document
