#include "core/src/document/save.hpp"

#include "core/src/atomic_write/atomic_write.hpp"
#include "core/src/document/signatures/incremental_save.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace quorvane::core::document {

namespace {

error::CoreError file_access(const std::filesystem::path& path, error::OsError error) {
    return error::CoreError{error::FileAccess{path.string(), std::move(error)}};
}

error::CoreError unsafe_write(std::string text) {
    return error::CoreError{error::UnsafeWrite{std::move(text)}};
}

std::uint64_t engine_page_count(const engine::EngineDocument& document) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    return static_cast<std::uint64_t>(std::max(document.document().page_count(), 0));
}

} // namespace

std::expected<void, error::CoreError> check_saved_bytes_reopen(
    std::span<const std::uint8_t> bytes,
    const std::optional<std::string>& password,
    std::uint64_t page_count) {
    std::optional<std::string_view> given;
    if (password) {
        given = *password;
    }
    auto reopened = object_io::load_object_document(bytes, given);
    if (!reopened) {
        return std::unexpected(unsafe_write(
            fmt::format("relecture impossible : {}", error::to_string(reopened.error()))));
    }
    auto pages = object_io::collect_page_tree_object_ids(reopened->document);
    const std::uint64_t found = pages ? pages->size() : 0;
    if (found != page_count) {
        return std::unexpected(
            unsafe_write(fmt::format("{} pages relues au lieu de {}", found, page_count)));
    }
    return {};
}

image_edit::purge::DocumentSaveRequest document_save_request(const OpenDocument& document) {
    return image_edit::purge::DocumentSaveRequest{
        .engine = document.engine,
        .engine_document = document.engine_document,
        .password = document.password,
        .signature_state = document.signature_state,
        // Every save stamps the file with the time it was written.
        .metadata_update =
            image_edit::purge::MetadataUpdate{
                .reopen_password = document.password, .modification_date = std::nullopt},
        .incremental_save = &signatures::save_engine_document_incrementally,
    };
}

std::expected<image_edit::purge::DocumentSaveSummary, error::CoreError> save_document_atomically(
    const image_edit::purge::DocumentSaveRequest& request,
    const std::filesystem::path& destination,
    const SaveBytesBuilder& build) {
    auto resolved = atomic_write::resolve_write_target_path(destination);
    if (!resolved) {
        return std::unexpected(file_access(destination, std::move(resolved.error())));
    }
    if (auto writable = atomic_write::refuse_read_only_target(*resolved); !writable) {
        return std::unexpected(file_access(destination, std::move(writable.error())));
    }
    auto built = build(request);
    if (!built) {
        return std::unexpected(std::move(built.error()));
    }
    if (auto checked = check_saved_bytes_reopen(
            built->bytes, request.password, engine_page_count(*request.engine_document));
        !checked) {
        support::logger("quorvane_core::document")
            ->error("enregistrement annulé : {}", error::to_string(checked.error()));
        return std::unexpected(std::move(checked.error()));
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
