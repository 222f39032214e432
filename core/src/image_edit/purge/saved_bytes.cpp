#include "core/src/image_edit/purge/saved_bytes.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/image_edit/purge/save_stages.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/pades/pdf_date.hpp"
#include "core/src/pdf/writer_incremental.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quorvane::core::image_edit::purge {

namespace {

using Span = std::span<const std::uint8_t>;

bool is_space(std::uint8_t byte) {
    return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

bool is_digit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

bool starts_with_at(Span bytes, std::size_t at, std::string_view text) {
    return at <= bytes.size() && bytes.size() - at >= text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::size_t skip_spaces(Span bytes, std::size_t at) {
    while (at < bytes.size() && is_space(bytes[at])) {
        ++at;
    }
    return at;
}

std::size_t skip_digits(Span bytes, std::size_t at) {
    while (at < bytes.size() && is_digit(bytes[at])) {
        ++at;
    }
    return at;
}

// "N G obj" at `at` (after white space).
bool object_header_at(Span bytes, std::size_t at) {
    std::size_t pos = skip_spaces(bytes, at);
    std::size_t end = skip_digits(bytes, pos);
    if (end == pos) {
        return false;
    }
    pos = skip_spaces(bytes, end);
    if (pos == end) {
        return false;
    }
    end = skip_digits(bytes, pos);
    if (end == pos) {
        return false;
    }
    pos = skip_spaces(bytes, end);
    return pos > end && starts_with_at(bytes, pos, "obj");
}

bool contains_after(Span bytes, std::size_t from, std::string_view needle) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size()));
    return std::search(begin, bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

error::CoreError unreadable_section(const std::string& why) {
    return error::core_error_damaged_structure(
        fmt::format("section incrémentale illisible : {}", why));
}

std::expected<std::vector<std::uint8_t>, error::CoreError>
save_incrementally_checked(const SavedBytesRequest& request) {
    if (request.incremental_save == nullptr) {
        // A request made without the document module's save: a caller's
        // mistake, told apart from the engine's refusal.
        return std::unexpected(
            error::core_error_damaged_structure("enregistrement incrémental non fourni"));
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto saved = request.incremental_save(*request.bindings, *request.engine_document);
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    const std::vector<std::uint8_t>& loaded = request.engine_document->document().bytes();
    Span original(loaded);
    if (request.loaded_length > 0 && request.loaded_length <= original.size()) {
        original = original.first(static_cast<std::size_t>(request.loaded_length));
    }
    if (auto checked = check_appended_section(*saved, original); !checked) {
        return std::unexpected(unreadable_section(checked.error()));
    }
    engine::release_engine_lock(std::move(lock));
    return saved;
}

} // namespace

std::size_t count_startxref(Span bytes) {
    constexpr std::string_view keyword = "startxref";
    std::size_t count = 0;
    auto it = bytes.begin();
    while (true) {
        it = std::search(it, bytes.end(), keyword.begin(), keyword.end());
        if (it == bytes.end()) {
            return count;
        }
        ++count;
        it += static_cast<std::ptrdiff_t>(keyword.size());
    }
}

std::expected<void, std::string> check_appended_section(Span saved, Span loaded) {
    if (saved.size() < loaded.size() || !std::equal(loaded.begin(), loaded.end(), saved.begin())) {
        return std::unexpected("les octets d'origine ont changé");
    }
    if (saved.size() == loaded.size()) {
        return {}; // nothing appended: the file as it was
    }
    const auto offset = pdf::locate_startxref_offset(saved);
    if (!offset) {
        return std::unexpected("startxref introuvable");
    }
    if (*offset < loaded.size()) {
        return std::unexpected("startxref hors de la section ajoutée");
    }
    const auto at = static_cast<std::size_t>(*offset);
    if (starts_with_at(saved, skip_spaces(saved, at), "xref")) {
        return {};
    }
    if (!object_header_at(saved, at)) {
        return std::unexpected("ni table ni flux de références croisées à l'adresse de startxref");
    }
    if (!contains_after(saved, at, "endstream") || !contains_after(saved, at, "endobj")) {
        return std::unexpected("flux de références croisées incomplet");
    }
    return {};
}

std::expected<SavedBytes, error::CoreError>
build_saved_document_bytes(const SavedBytesRequest& request) {
    std::expected<std::vector<std::uint8_t>, error::CoreError> saved;
    if (request.incremental == 1) {
        saved = save_incrementally_checked(request);
    } else {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto full = object_io::save_pdfium_document_to_bytes(request.engine_document->document());
        engine::release_engine_lock(std::move(lock));
        if (full) {
            saved = std::move(*full);
        } else {
            saved = std::unexpected(error::CoreError{error::EngineFailure{full.error()}});
        }
    }
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    SavedBytes result;
    if (request.metadata_update) {
        result.modification_date =
            request.metadata_update->modification_date.value_or(pades::now_utc_datetime());
    }
    if (request.incremental == 1) {
        result.bytes = rebuild_incremental_section(
            std::move(*saved), request.loaded_length, request.password, result.modification_date);
    } else if (result.modification_date) {
        result.bytes = write_modification_date(
            std::move(*saved), *result.modification_date, request.metadata_update->reopen_password);
    } else {
        result.bytes = std::move(*saved);
    }
    return result;
}

std::expected<DocumentSaveBytes, error::CoreError>
build_document_save_bytes(const DocumentSaveRequest& request) {
    SavedBytesRequest bytes_request{
        .bindings = request.engine.bindings,
        .engine_document = request.engine_document,
        .incremental = 1,
        .loaded_length = 0,
        .password = request.password,
        .metadata_update = request.metadata_update,
        .incremental_save = request.incremental_save,
    };
    {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        bytes_request.loaded_length = request.engine_document->document().bytes().size();
    }
    const bool signed_revision = request.signature_state.tag == engine::SignatureTag::Signed;
    auto incremental = build_saved_document_bytes(bytes_request);
    if (incremental && !signed_revision &&
        count_startxref(incremental->bytes) > max_startxref_count) {
        incremental =
            std::unexpected(error::core_error_damaged_structure("trop de sections incrémentales"));
    }
    if (incremental) {
        DocumentSaveBytes out;
        out.summary = DocumentSaveSummary{
            .incremental = true,
            .length = incremental->bytes.size(),
            .modification_date = incremental->modification_date};
        out.bytes = std::move(incremental->bytes);
        return out;
    }
    support::logger(log_target)
        ->info(
            "mise à jour incrémentale refusée ({}) : enregistrement complet",
            error::to_string(incremental.error()));
    bytes_request.incremental = 0;
    auto full = build_saved_document_bytes(bytes_request);
    if (!full) {
        return std::unexpected(std::move(full.error()));
    }
    DocumentSaveBytes out;
    out.summary = DocumentSaveSummary{
        .incremental = false,
        .length = full->bytes.size(),
        .modification_date = full->modification_date};
    out.bytes = std::move(full->bytes);
    return out;
}

} // namespace quorvane::core::image_edit::purge
