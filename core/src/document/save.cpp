#include "core/src/document/save.hpp"

#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/document/signatures/incremental_save.hpp"

#include <utility>

namespace quorvane::core::document {

namespace {

error::CoreError file_access(const std::filesystem::path& path, error::OsError error) {
    return error::CoreError{error::FileAccess{path.string(), std::move(error)}};
}

} // namespace

image_edit::purge::DocumentSaveRequest document_save_request(const OpenDocument& document) {
    return image_edit::purge::DocumentSaveRequest{
        .engine = document.engine,
        .engine_document = document.engine_document,
        .password = document.password,
        .signature_state = document.signature_state,
        .incremental_save = &signatures::save_engine_document_incrementally,
    };
}

std::expected<image_edit::purge::DocumentSaveSummary, error::CoreError> save_document_atomically(
    const image_edit::purge::DocumentSaveRequest& request,
    const std::filesystem::path& destination) {
    auto resolved = atomic_write::resolve_write_target_path(destination);
    if (!resolved) {
        return std::unexpected(file_access(destination, std::move(resolved.error())));
    }
    if (auto writable = atomic_write::refuse_read_only_target(*resolved); !writable) {
        return std::unexpected(file_access(destination, std::move(writable.error())));
    }
    auto built = image_edit::purge::build_document_save_bytes(request);
    if (!built) {
        return std::unexpected(std::move(built.error()));
    }
    auto replaced = atomic_write::replace_file_atomically(*resolved, built->bytes);
    if (!replaced) {
        // The replacement names the resolved path; the caller knows its own.
        if (const auto* access = replaced.error().get_if<error::FileAccess>()) {
            return std::unexpected(file_access(destination, access->error));
        }
        return std::unexpected(std::move(replaced.error()));
    }
    return std::move(built->summary);
}

} // namespace quorvane::core::document
