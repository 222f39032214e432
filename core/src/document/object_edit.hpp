// Changes made to an open document at object level and written back as one
// incremental update: the edit works on a copy of the document's object-level
// view; the objects it added or changed are appended to the bytes the view
// was read from (earlier revisions, signed ones included, stay a byte-exact
// prefix) and the result is installed in place of the engine document.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane::core::document {

// A copy of the document's object-level view, ready to be edited: the
// object table, the page order and what writing back needs.
struct ObjectEdit {
    pdf::Document document{};
    std::vector<pdf::ObjectId> page_ids{};
};

// The copy of the document's current object-level view. A view that cannot
// be trusted (unreadable, or not reading the pages as the engine does) is
// DamagedStructure with its problem text.
[[nodiscard]] std::expected<ObjectEdit, error::CoreError> begin_object_edit(const OpenDocument& document);

// Appends the objects of `edit` that differ from the view as one update
// section and installs the result (modified set, edit counter and change
// generation raised). Nothing is written, and false returned, when no object
// differs. On failure the document is unchanged.
[[nodiscard]] std::expected<bool, error::CoreError>
commit_object_edit(OpenDocument& document, const ObjectEdit& edit);

// begin_object_edit, `change` on the copy, then commit_object_edit when the
// change succeeded. The change's result is returned; a failed change leaves
// the document untouched.
template <class F>
auto edit_document_objects(OpenDocument& document, F&& change)
    -> std::invoke_result_t<F, ObjectEdit&> {
    auto edit = begin_object_edit(document);
    if (!edit) {
        return std::unexpected(std::move(edit.error()));
    }
    auto result = std::forward<F>(change)(*edit);
    if (!result) {
        return result;
    }
    if (auto committed = commit_object_edit(document, *edit); !committed) {
        return std::unexpected(std::move(committed.error()));
    }
    return result;
}

} // namespace quorvane::core::document
