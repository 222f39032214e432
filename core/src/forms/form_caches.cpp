#include "core/src/forms/form_caches.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/open_document_core.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/support/logging.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace quorvane::core::forms {

namespace {

struct CostWalk {
    const pdf::Document& document;
    std::uint64_t dictionaries = 0;

    // True when the walk below `object` found the tree too costly.
    bool too_costly(const pdf::Object& object, std::uint32_t depth) {
        if (depth > max_form_tree_cost_depth) {
            return false;
        }
        std::optional<pdf::ObjectId> reached_through;
        if (auto id = object.as_reference()) {
            reached_through = *id;
        }
        auto resolved = document.dereference(object);
        if (!resolved) {
            return false;
        }
        auto dict = resolved->object->as_dict();
        if (!dict) {
            return false;
        }
        if (++dictionaries > max_form_tree_dictionaries) {
            return true;
        }
        const pdf::Object* kids_entry = (*dict)->get("Kids");
        if (kids_entry == nullptr) {
            return false;
        }
        auto kids_resolved = document.dereference(*kids_entry);
        if (!kids_resolved) {
            return false;
        }
        auto kids = kids_resolved->object->as_array();
        if (!kids || (*kids)->items.empty()) {
            return false;
        }
        auto first = document.dereference((*kids)->items.front());
        if (!first) {
            return false;
        }
        auto first_dict = first->object->as_dict();
        if (!first_dict || (!(*first_dict)->has("T") && !(*first_dict)->has("Kids"))) {
            return false; // the kids are widgets
        }
        for (const pdf::Object& kid : (*kids)->items) {
            if (reached_through) {
                auto kid_id = kid.as_reference();
                if (kid_id && *kid_id == *reached_through) {
                    continue;
                }
            }
            if (too_costly(kid, depth + 1)) {
                return true;
            }
        }
        return false;
    }
};

std::uint8_t store(const engine::OpenDocumentCore& document, FormLayerState state) {
    const auto value = static_cast<std::uint8_t>(state);
    document.form_layer_state->store(value, std::memory_order_release);
    return value;
}

} // namespace

bool form_tree_too_costly(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return false;
    }
    const pdf::Object* acroform_entry = (*catalog)->get("AcroForm");
    if (acroform_entry == nullptr) {
        return false;
    }
    auto acroform = document.dereference(*acroform_entry);
    if (!acroform) {
        return false;
    }
    auto acroform_dict = acroform->object->as_dict();
    if (!acroform_dict) {
        return false;
    }
    const pdf::Object* fields_entry = (*acroform_dict)->get("Fields");
    if (fields_entry == nullptr) {
        return false;
    }
    auto fields = document.dereference(*fields_entry);
    if (!fields) {
        return false;
    }
    auto array = fields->object->as_array();
    if (!array) {
        return false;
    }
    CostWalk walk{document};
    for (const pdf::Object& field : (*array)->items) {
        if (walk.too_costly(field, 0)) {
            return true;
        }
    }
    return false;
}

void invalidate_form_caches(engine::OpenDocumentCore& document) {
    auto caches = document.form_state->lock();
    caches->constraints_index.reset();
    caches->page_has_widgets.reset();
    caches->page_tab_orders.reset();
    caches->field_list.reset();
    caches->form_model.reset();
}

bool form_rendering_enabled(const engine::OpenDocumentCore& document) {
    const std::uint8_t known = document.form_layer_state->load(std::memory_order_acquire);
    if (known == static_cast<std::uint8_t>(FormLayerState::NotDrawn)) {
        return false;
    }
    if (known == static_cast<std::uint8_t>(FormLayerState::Drawn)) {
        return true;
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    const engine::LoadedPdfiumDocument& loaded = document.engine_document->document();
    if (loaded.form_handle() == nullptr) {
        engine::release_engine_lock(std::move(lock));
        store(document, FormLayerState::Drawn);
        return true;
    }
    auto bytes = object_io::save_pdfium_document_to_bytes(loaded);
    engine::release_engine_lock(std::move(lock));
    if (!bytes) {
        store(document, FormLayerState::Drawn);
        return true;
    }
    std::optional<std::string_view> password;
    if (document.password) {
        password = *document.password;
    }
    auto object_level = object_io::load_object_document(*bytes, password);
    if (!object_level) {
        store(document, FormLayerState::Drawn);
        return true;
    }
    if (form_tree_too_costly(object_level->document)) {
        support::logger("quorvane_core::document")
            ->warn(
                "arbre des champs du formulaire trop coûteux à charger : formulaire non dessiné");
        store(document, FormLayerState::NotDrawn);
        return false;
    }
    store(document, FormLayerState::Drawn);
    return true;
}

} // namespace quorvane::core::forms
