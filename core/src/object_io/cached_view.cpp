#include "core/src/object_io/cached_view.hpp"

namespace quorvane::core::object_io {

std::expected<ObjectLevelView, error::CoreError>
object_level_view(const engine::OpenDocumentCore& document, std::uint64_t generation) {
    return object_level_view(*document.engine_document, document.password, generation);
}

std::expected<void, error::CoreError> require_sound_view(const ObjectLevelView& view) {
    if (view.problem) {
        return std::unexpected(error::core_error_damaged_structure(*view.problem));
    }
    return {};
}

} // namespace quorvane::core::object_io
