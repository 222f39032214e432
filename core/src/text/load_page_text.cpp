#include "core/src/text/load_page_text.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/text/lines.hpp"

#include <utility>

namespace quorvane::core::text {

void apply_layer_overrides(
    std::vector<advanced::LayerInfo>& layers,
    const std::vector<document::LayerViewOverride>& overrides) {
    for (advanced::LayerInfo& layer : layers) {
        for (const document::LayerViewOverride& entry : overrides) {
            if (entry.number != layer.id.number || entry.generation != layer.id.generation) {
                continue;
            }
            const bool shown = entry.visibility == 1;
            if (!layer.print_state && layer.printed == layer.default_visible) {
                layer.printed = shown;
            }
            layer.visible = shown;
        }
    }
}

std::expected<std::vector<advanced::LayerInfo>, error::CoreError>
layers_state_of_document(const document::OpenDocument& document) {
    auto cache = document.layer_cache->lock();
    const std::uint64_t generation = document.change_generation.load();
    if (!cache->has_value() || (*cache)->generation != generation) {
        auto read =
            object_io::with_object_level_view(document, [](object_io::ObjectLevelView& view) {
                return advanced::read_optional_content(view.document).layers;
            });
        if (!read) {
            return std::unexpected(std::move(read.error()));
        }
        *cache = document::CachedLayers{generation, std::move(*read)};
    }
    std::vector<advanced::LayerInfo> layers = (*cache)->layers;
    apply_layer_overrides(layers, document.layer_view_overrides);
    return layers;
}

std::expected<PageText, error::CoreError>
load_page_text(const document::OpenDocument& document, std::uint64_t page_index) {
    std::expected<EnginePageText, error::CoreError> read =
        [&]() -> std::expected<EnginePageText, error::CoreError> {
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        const std::uint64_t count = engine::document_page_count(document);
        if (page_index >= count) {
            return std::unexpected(error::CoreError{error::PageOutOfRange{page_index, count}});
        }
        float user_unit = 1.0f;
        if (document.may_use_user_unit && document.page_user_units) {
            const std::vector<float> units = document.page_user_units->get_or_init(
                [&] { return engine::page_user_units_table(document); });
            if (page_index < units.size()) {
                user_unit = units[page_index];
            }
        }
        const engine::LoadedPdfiumDocument& engine_document = document.engine_document->document();
        return read_engine_page_text(
            engine_document.bindings(), engine_document.handle(), page_index, user_unit);
    }();
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    if (!read->layered.empty()) {
        // Outside the engine lock: building the view takes it only while the
        // engine writes the document out.
        if (auto layers = layers_state_of_document(document)) {
            apply_layer_test(read->text, read->reading_numbers, read->layered, *layers);
        }
    }
    hide_generated_after_hidden(read->text);
    return std::move(read->text);
}

} // namespace quorvane::core::text
