#include "core/src/xref_guard/guarded_load.hpp"

#include "core/src/pdf/password.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/xref_guard/salvage.hpp"
#include "core/src/xref_guard/xref_guard.hpp"

#include <utility>

namespace quorvane::core::xref_guard {

namespace {

using Outcome = std::expected<engine::LoadedDocumentPtr, error::CoreError>;

Outcome load(
    const engine::PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    auto loaded = engine::load_document_from_bytes(engine.bindings, std::move(bytes), password);
    if (loaded) {
        return std::move(*loaded);
    }
    const error::EngineError& e = loaded.error();
    if (e.kind == error::EngineError::Kind::Pdfium &&
        e.code == error::PdfiumErrorCode::PasswordError) {
        return std::unexpected(error::CoreError{error::PasswordRequired{}});
    }
    return std::unexpected(error::CoreError{error::EngineFailure{e}});
}

bool is_format_error(const Outcome& outcome) {
    if (outcome) {
        return false;
    }
    const auto* failure = outcome.error().get_if<error::EngineFailure>();
    return failure != nullptr && failure->error.kind == error::EngineError::Kind::Pdfium &&
           failure->error.code == error::PdfiumErrorCode::FormatError;
}

error::CoreError format_error() {
    return error::CoreError{error::EngineFailure{error::engine_error_from_code(3)}};
}

} // namespace

Outcome load_bytes_into_engine_guarded(
    const engine::PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    const auto log = support::logger("quorvane_core::engine");

    const std::vector<std::size_t> flagged = find_out_of_range_xref_tables(bytes);
    disable_xref_keywords(bytes, flagged);
    if (!flagged.empty()) {
        log->warn(
            "table des références croisées hors des limites de PDFium : références reconstruites");
    }

    std::optional<std::pair<std::string, std::vector<std::uint8_t>>> retry;
    if (password) {
        auto prepared = pdf::saslprep(*password);
        if (prepared && *prepared != *password) {
            retry.emplace(std::move(*prepared), bytes);
        }
    }
    std::optional<std::vector<std::uint8_t>> rebuilt = rebuild_trailer_for_engine(bytes);
    const std::optional<error::FileKind> not_pdf = classify_non_pdf(bytes);
    std::optional<SalvagedPdf> salvaged = salvage_truncated_pdf(bytes);

    Outcome result = load(engine, std::move(bytes), password);
    if (!result && result.error().is<error::PasswordRequired>() && retry) {
        result = load(engine, std::move(retry->second), retry->first);
    }
    retry.reset();

    if (is_format_error(result) && rebuilt) {
        log->warn("en-tête ou trailer illisible par PDFium : trailer reconstruit");
        result = load(engine, std::move(*rebuilt), password);
    }
    if (!is_format_error(result)) {
        return result;
    }
    if (not_pdf) {
        return std::unexpected(error::CoreError{error::NotPdf{*not_pdf}});
    }
    if (salvaged) {
        Outcome probe = load(engine, std::move(salvaged->bytes), password);
        if (probe) {
            const int pages = (*probe)->page_count();
            probe->reset(); // closed again: opening the pages is the user's choice
            if (pages >= 1) {
                return std::unexpected(
                    error::CoreError{error::TruncatedPdf{static_cast<std::uint64_t>(pages)}});
            }
        }
    }
    return std::unexpected(format_error());
}

} // namespace quorvane::core::xref_guard
