#include "core/src/document/signatures/reload.hpp"

#include "core/src/document/signatures/signature_state.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/object_io/object_error.hpp"
#include "core/src/object_io/reload.hpp"

#include <utility>

namespace quorvane::core::document::signatures {

void install_engine_document(OpenDocument& document, engine::LoadedDocumentPtr loaded, bool incremental) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    document.permissions = read_document_permissions(loaded->bindings(), loaded->handle());
    document.engine_document->structural_changes.fetch_add(1, std::memory_order_acq_rel);
    document.engine_document->replace_document(std::move(loaded));
    if (!incremental) {
        warn_signatures_lost_on_rewrite(document);
    }
    document.page_tree_checked = true;
    document.page_user_units = std::make_unique<OnceCell<std::vector<float>>>();
    document.has_structure_tree = std::make_shared<OnceCell<bool>>();
    forms::invalidate_form_caches(document);
    install_change(document);
    engine::release_engine_lock(std::move(lock));
}

std::expected<void, error::CoreError> reload_engine_document_checked(
    OpenDocument& document,
    std::vector<std::uint8_t> bytes,
    std::uint64_t expected_pages,
    bool incremental) {
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = object_io::load_replacement_document(
        document, std::move(bytes), expected_pages, "la réécriture modifierait la structure du document");
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    install_engine_document(document, std::move(*loaded), incremental);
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
