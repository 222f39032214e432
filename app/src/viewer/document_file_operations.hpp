// Opening a PDF file from a path into an open-document handle: the file is
// read whole (only a regular file, never blocking, see document_file.hpp),
// then opened through the engine. Keeps no state; runs on any thread.
#pragma once

#include "app/src/viewer/document_file.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/error/core_error.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::app::viewer {

// A file that could not be read, as the engine's file error: FileAccess with
// the path as given and the system's error (a folder reads as EISDIR, a pipe
// or device as ENODEV, a file above the size limit as EFBIG).
core::error::CoreError file_access_error(const std::string& path, const DocumentFileError& error);

// The document at `path` opened with `engine` and `password`; its file path
// is set to `path` and its display name cleared. The file error
// (file_access_error) or the engine's error unchanged.
std::expected<core::document::OpenDocument, core::error::CoreError> read_document_bytes(
    const core::engine::PdfEngine& engine,
    const std::string& path,
    const std::optional<std::string>& password);

// Writes the document to `path` by atomic replacement (temporary sibling,
// exclusive lock, write, rename, folder sync); the open document keeps its
// own path. The engine's save error unchanged (FileAccess for the target).
std::expected<void, core::error::CoreError>
save_document_copy(const core::document::OpenDocument& document, const std::filesystem::path& path);

} // namespace quorvane::app::viewer
