// The object-level view of an open document, built from its current engine
// document and kept in the document's object cache until the document changes
// (its change generation moves on).
//
// Lock order: the document's object-cache mutex first, then the engine lock
// (taken inside object_level_view while the engine writes the document out).
#pragma once

#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/view.hpp"

#include <cstdint>
#include <expected>
#include <type_traits>
#include <utility>

namespace quorvane::core::object_io {

// The view of the open document's engine document, parsed with the password
// the document was opened with, stamped with `generation`. Takes the engine
// lock itself, only while the engine writes the document out.
[[nodiscard]] std::expected<ObjectLevelView, error::CoreError>
object_level_view(const engine::OpenDocumentCore& document, std::uint64_t generation);

// For readers that change the document through the view: a view with a
// problem is DamagedStructure carrying the problem text.
[[nodiscard]] std::expected<void, error::CoreError> require_sound_view(const ObjectLevelView& view);

// Runs `use` on the open document's cached view while the cache's mutex is
// held, first building a new view when there is none or the cached one was
// built for another change generation. A failed build leaves the cache as it
// was and is returned. `use` gets an ObjectLevelView& and may fill its slots.
template <class F>
auto with_object_level_view(const engine::OpenDocumentCore& document, F&& use)
    -> std::expected<std::invoke_result_t<F, ObjectLevelView&>, error::CoreError> {
    const std::uint64_t generation = document.change_generation.load();
    auto cache = document.object_cache->lock();
    if (!cache->has_value() || (*cache)->generation != generation) {
        auto view = object_level_view(document, generation);
        if (!view) {
            return std::unexpected(view.error());
        }
        *cache = std::move(*view);
    }
    if constexpr (std::is_void_v<std::invoke_result_t<F, ObjectLevelView&>>) {
        std::forward<F>(use)(**cache);
        return {};
    } else {
        return std::forward<F>(use)(**cache);
    }
}

} // namespace quorvane::core::object_io
