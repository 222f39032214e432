#include "core/src/document/signatures/reload.hpp"

#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/object_error.hpp"

#include <utility>

namespace quorvane::core::document::signatures {

namespace {

bool is_encrypted(const engine::LoadedPdfiumDocument& document) {
    return document.bindings().call<&engine::PdfiumFunctions::FPDF_GetSecurityHandlerRevision>(
               document.handle()) != -1;
}

} // namespace

std::expected<void, error::CoreError> reload_engine_document_checked(
    OpenDocument& document,
    std::vector<std::uint8_t> bytes,
    std::uint64_t expected_pages,
    bool incremental) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = engine::load_document_into_engine(
        document.engine, std::move(bytes), document.password, object_io::engine_load_steps());
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    const engine::LoadedPdfiumDocument& current = document.engine_document->document();
    const int pages = (*loaded)->page_count();
    if (is_encrypted(**loaded) != is_encrypted(current) || pages < 0 ||
        static_cast<std::uint64_t>(pages) != expected_pages) {
        return std::unexpected(error::core_error_damaged_structure(
            "la réécriture modifierait la structure du document"));
    }
    document.permissions = read_document_permissions((*loaded)->bindings(), (*loaded)->handle());
    document.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    document.engine_document->replace_document(std::move(*loaded));
    if (!incremental) {
        warn_signatures_lost_on_rewrite(document);
    }
    document.page_tree_checked = true;
    document.page_user_units = std::make_unique<OnceCell<std::vector<float>>>();
    document.has_structure_tree = std::make_shared<OnceCell<bool>>();
    forms::invalidate_form_caches(document);
    install_change(document);
    engine::release_engine_lock(std::move(lock));
    return {};
}

std::expected<pdf::Dictionary*, error::CoreError>
resolve_catalog_entry(pdf::Document& document, std::string_view key) {
    auto catalog = document.catalog_mut();
    if (!catalog) {
        return std::unexpected(object_io::core_error_from_object_error(catalog.error()));
    }
    pdf::Object* entry = (*catalog)->get_mut(key);
    if (entry != nullptr) {
        if (auto id = entry->as_reference()) {
            if (pdf::Object* target = document.find_mut(*id)) {
                auto dict = target->as_dict_mut();
                if (!dict) {
                    return std::unexpected(object_io::core_error_from_object_error(dict.error()));
                }
                return *dict;
            }
        } else if (auto dict = entry->as_dict_mut()) {
            return *dict;
        }
    }
    (*catalog)->set(std::string(key), pdf::Dictionary{});
    return *(*catalog)->get_mut(key)->as_dict_mut();
}

} // namespace quorvane::core::document::signatures
