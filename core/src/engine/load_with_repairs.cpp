#include "core/src/engine/load_with_repairs.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace quorvane::core::engine {

namespace {

constexpr std::string_view log_target = "quorvane_core::engine";

error::CoreError damaged(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

bool is_encrypted(const LoadedPdfiumDocument& document) {
    return document.bindings().call<&PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(
               document.handle()) != -1;
}

bool is_engine_format_refusal(const error::CoreError& error) {
    const auto* failure = error.get_if<error::EngineFailure>();
    return failure != nullptr && failure->error.kind == error::EngineError::Kind::Pdfium &&
           failure->error.code == error::PdfiumErrorCode::FormatError;
}

// The pages of a loaded document that answer the size probe.
std::size_t readable_page_count(const LoadedPdfiumDocument& document) {
    std::size_t readable = 0;
    const int count = document.page_count();
    for (int i = 0; i < count; ++i) {
        FS_SIZEF size{};
        if (document.bindings().call<&PdfiumFunctions::FPDF_GetPageSizeByIndexF>(
                document.handle(), i, &size) != 0) {
            ++readable;
        }
    }
    return readable;
}

} // namespace

void attach_form_fill_environment(LoadedPdfiumDocument& document) {
    const PdfiumBindings& bindings = document.bindings();
    if (document.form_handle() != nullptr ||
        bindings.call<&PdfiumFunctions::FPDF_GetFormType>(document.handle()) == FORMTYPE_NONE) {
        return;
    }
    auto info = std::make_unique<FPDF_FORMFILLINFO>();
    info->version = 2;
    info->xfa_disabled = 1;
    FPDF_FORMHANDLE form = bindings.call<&PdfiumFunctions::FPDFDOC_InitFormFillEnvironment>(
        document.handle(), info.get());
    if (form != nullptr) {
        document.set_form_fill(form, std::move(info));
    }
}

std::expected<LoadedDocumentPtr, error::CoreError> rebuild_unreadable_page_tree(
    const PdfEngine& engine,
    const LoadedPdfiumDocument& first,
    const std::optional<std::string>& password,
    const LoadSteps& steps) {
    auto flat = steps.flatten_page_tree(first, password);
    if (!flat) {
        return std::unexpected(std::move(flat.error()));
    }
    auto second = steps.guarded_load(engine, std::move(flat->bytes), password);
    if (!second) {
        return std::unexpected(std::move(second.error()));
    }
    const int count = (*second)->page_count();
    if (count < 0 || static_cast<std::size_t>(count) != flat->page_records ||
        !engine_accepts_document(**second) || is_encrypted(**second) != is_encrypted(first)) {
        return std::unexpected(damaged("arbre des pages reconstruit encore illisible"));
    }
    return std::move(*second);
}

std::expected<LoadedDocumentPtr, error::CoreError> load_document_into_engine(
    const PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password,
    const LoadSteps& steps) {
    // Kept for a second reading by the object layer, which gets past damage
    // the engine refuses (a token too many in the catalog, say).
    const std::vector<std::uint8_t> original = bytes;
    auto loaded = steps.guarded_load(engine, std::move(bytes), password);
    if (!loaded && is_engine_format_refusal(loaded.error())) {
        auto rewritten = steps.rewrite_at_object_level(original, password);
        auto reloaded = rewritten
                            ? steps.guarded_load(engine, std::move(rewritten->bytes), password)
                            : std::unexpected(std::move(rewritten.error()));
        if (reloaded) {
            support::logger(log_target)
                ->warn("fichier refusé par PDFium : relu et réécrit au niveau des objets");
            loaded = std::move(reloaded);
        }
    }
    if (!loaded) {
        return loaded;
    }
    if (!engine_accepts_document(**loaded)) {
        const auto log = support::logger(log_target);
        // Pages the engine cannot read may still be in the file (objects in
        // object streams nested in other object streams, say): when the
        // object layer reads more of them, its rewrite is loaded instead.
        auto rewritten = steps.rewrite_at_object_level(original, password);
        if (rewritten && rewritten->pages > readable_page_count(**loaded)) {
            const std::size_t pages = rewritten->pages;
            auto reloaded = steps.guarded_load(engine, std::move(rewritten->bytes), password);
            if (reloaded && engine_accepts_document(**reloaded) &&
                static_cast<std::size_t>(std::max((*reloaded)->page_count(), 0)) == pages) {
                log->warn(
                    "pages illisibles par PDFium : fichier relu et réécrit au niveau des objets");
                attach_form_fill_environment(**reloaded);
                return reloaded;
            }
        }
        auto rebuilt = rebuild_unreadable_page_tree(engine, **loaded, password, steps);
        if (rebuilt) {
            log->warn("pages illisibles par PDFium : arbre des pages reconstruit à plat");
            *loaded = std::move(*rebuilt); // the first document is closed here
        } else {
            log->warn(
                "pages illisibles par PDFium, arbre des pages laissé tel quel : {}",
                error::to_string(rebuilt.error()));
        }
    }
    attach_form_fill_environment(**loaded);
    return loaded;
}

} // namespace quorvane::core::engine
