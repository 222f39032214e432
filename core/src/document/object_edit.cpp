#include "core/src/document/object_edit.hpp"

#include "core/src/document/signatures/reload.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/text_edit/writer/serialize.hpp"

#include <algorithm>
#include <memory>

namespace quorvane::core::document {

std::expected<ObjectEdit, error::CoreError> begin_object_edit(const OpenDocument& document) {
    auto copied = object_io::with_object_level_view(
        document, [](object_io::ObjectLevelView& view) -> std::expected<ObjectEdit, error::CoreError> {
            if (auto sound = object_io::require_sound_view(view); !sound) {
                return std::unexpected(std::move(sound.error()));
            }
            return ObjectEdit{.document = view.document, .page_ids = view.page_ids};
        });
    if (!copied) {
        return std::unexpected(std::move(copied.error()));
    }
    return std::move(*copied);
}

std::expected<bool, error::CoreError> commit_object_edit(OpenDocument& document, const ObjectEdit& edit) {
    struct Update {
        std::vector<std::uint8_t> bytes{};
        bool written = false;
    };
    auto update = object_io::with_object_level_view(
        document, [&](object_io::ObjectLevelView& view) -> std::expected<Update, error::CoreError> {
            if (!view.source) {
                return std::unexpected(error::core_error_damaged_structure("document sans octets"));
            }
            std::vector<pdf::ChangedObject> changed;
            for (const auto& [id, object] : edit.document.objects) {
                const pdf::Object* before = view.document.find(id);
                if (before == nullptr || !(*before == object)) {
                    changed.push_back(pdf::ChangedObject{id.number, id.generation, object});
                }
            }
            if (changed.empty()) {
                return Update{};
            }
            const pdf::IncrementalUpdateContext context{
                .trailer = &view.document.trailer,
                .encryption = view.encryption ? &*view.encryption : nullptr,
                .max_object_number = std::max(edit.document.max_id, view.document.max_id),
            };
            auto bytes = text_edit::writer::append_incremental_update(*view.source, changed, context);
            if (!bytes) {
                return std::unexpected(std::move(bytes.error()));
            }
            return Update{.bytes = std::move(*bytes), .written = true};
        });
    if (!update) {
        return std::unexpected(std::move(update.error()));
    }
    if (!update->has_value()) {
        return std::unexpected(std::move(update->error()));
    }
    if (!(*update)->written) {
        return false;
    }
    const std::uint64_t pages = engine::document_page_count(document);
    if (auto installed =
            signatures::reload_engine_document_checked(document, std::move((*update)->bytes), pages, true);
        !installed) {
        return std::unexpected(std::move(installed.error()));
    }
    return true;
}

} // namespace quorvane::core::document
