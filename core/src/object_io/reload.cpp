#include "core/src/object_io/reload.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/object_io/flat_page_tree.hpp"

#include <string>
#include <utility>

namespace quorvane::core::object_io {

namespace {

bool engine_document_encrypted(const engine::LoadedPdfiumDocument& document) {
    return document.bindings().call<&engine::PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(
               document.handle()) != -1;
}

} // namespace

std::expected<engine::LoadedDocumentPtr, error::CoreError> load_replacement_document(
    const engine::OpenDocumentCore& document,
    std::vector<std::uint8_t> bytes,
    std::uint64_t expected_pages,
    std::string_view refusal) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = engine::load_document_into_engine(
        document.engine, std::move(bytes), document.password, engine_load_steps());
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    const engine::LoadedPdfiumDocument& current = document.engine_document->document();
    const int pages = (*loaded)->page_count();
    if (engine_document_encrypted(**loaded) != engine_document_encrypted(current) || pages < 0 ||
        static_cast<std::uint64_t>(pages) != expected_pages) {
        return std::unexpected(error::core_error_damaged_structure(std::string(refusal)));
    }
    return std::move(*loaded);
}

std::expected<engine::LoadedDocumentPtr, error::CoreError> reload_document_into_engine(
    const engine::OpenDocumentCore& document, std::vector<std::uint8_t> bytes) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const int pages = document.engine_document->document().page_count();
    return load_replacement_document(
        document,
        std::move(bytes),
        pages > 0 ? static_cast<std::uint64_t>(pages) : 0,
        "la réécriture du texte modifierait la structure du document");
}

} // namespace quorvane::core::object_io
