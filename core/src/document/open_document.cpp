#include "core/src/document/open_document.hpp"

#include "core/src/document/page_text_layouts.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/export/single_page.hpp"
#include "core/src/image_edit/reference_index.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/object_level_pages.hpp"

#include <string_view>
#include <utility>

namespace quorvane::core::document {

namespace {

// Handles are told apart for the whole life of the process; 0 is never issued.
std::atomic<std::uint64_t> next_serial{1};

// What the engine's page queries call in the modules between the engine and
// this one.
std::shared_ptr<const std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash>>
view_reference_counts(object_io::ObjectLevelView& view) {
    std::shared_ptr<const image_edit::ReferenceIndex> index = image_edit::object_reference_index(view);
    const auto* counts = &index->reference_counts;
    return {std::move(index), counts};
}

const engine::DocumentServices document_services{
    .form_rendering_enabled = &forms::form_rendering_enabled,
    .render_single_page_image = &export_::render_single_page_image,
    .save_to_bytes = &object_io::save_pdfium_document_to_bytes,
    .read_pages = &object_io::read_object_level_pages,
    .reference_counts = &view_reference_counts,
    .form_reachability = &form_reachability,
};

} // namespace

OpenDocument new_open_document(
    const engine::PdfEngine& engine,
    engine::LoadedDocumentPtr document,
    std::optional<std::string> password,
    bool page_tree_checked,
    bool may_use_user_unit) {
    OpenDocument handle;
    handle.signature_state.tag = signatures::scan_signatures(*document);
    handle.permissions = read_document_permissions(document->bindings(), document->handle());
    handle.engine_document = std::make_shared<engine::EngineDocument>(std::move(document));
    handle.page_text_cache = std::make_shared<PageTextCache>();
    handle.has_structure_tree = std::make_shared<OnceCell<bool>>();
    handle.shared_list_a = std::make_shared<OnceCell<std::vector<std::uint8_t>>>();
    handle.redaction_pages = std::make_shared<OnceCell<std::vector<std::uint64_t>>>();
    handle.missing_font_scripts = std::make_shared<OnceCell<std::vector<std::uint8_t>>>();
    handle.shared_flag_c = std::make_shared<OnceCell<std::uint32_t>>();
    handle.form_layer_state = std::make_shared<std::atomic<std::uint8_t>>(
        static_cast<std::uint8_t>(forms::FormLayerState::Unknown));
    handle.serial = next_serial.fetch_add(1, std::memory_order_relaxed);
    handle.engine = engine;
    handle.password = std::move(password);
    handle.page_user_units = std::make_unique<OnceCell<std::vector<float>>>();
    handle.form_state = std::make_shared<support::Guarded<forms::FormCaches>>();
    handle.object_cache = std::make_unique<ObjectCache>();
    handle.layer_cache = std::make_unique<LayerCache>();
    handle.page_tree_checked = page_tree_checked;
    handle.may_use_user_unit = may_use_user_unit;
    handle.services = &document_services;
    return handle;
}

bool document_has_structure_tree(const OpenDocument& document) {
    // A reader keeps its share of the cell: a reload may replace the handle's.
    const std::shared_ptr<OnceCell<bool>> cell = document.has_structure_tree;
    if (const std::optional<bool> known = cell->get()) {
        return *known;
    }
    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto bytes = object_io::save_pdfium_document_to_bytes(document.engine_document->document());
    engine::release_engine_lock(std::move(lock));
    bool tagged = false;
    if (bytes) {
        std::optional<std::string_view> password;
        if (document.password) {
            password = *document.password;
        }
        if (auto loaded = object_io::load_object_document(*bytes, password)) {
            auto catalog = loaded->document.catalog();
            tagged = catalog && (*catalog)->has("StructTreeRoot");
        }
    }
    cell->set(tagged);
    return cell->get().value_or(tagged);
}

void install_change(OpenDocument& document) {
    document.modified = true;
    ++document.edit_counter;
    clear_arc_cache_and_bump_generation(*document.page_text_cache);
    document.change_generation.increment();
}

void clear_document_derived_caches(OpenDocument& document) {
    if (document.object_cache) {
        auto view = document.object_cache->lock();
        view->reset();
    }
}

} // namespace quorvane::core::document
