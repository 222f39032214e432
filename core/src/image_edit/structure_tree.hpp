// Read-only lookups into the logical structure of a tagged document
// (ISO 32000-2, 14.7): where its structure tree starts.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <variant>

namespace quorvane::core::image_edit {

// /StructTreeRoot written in the catalog itself; borrowed from the document.
struct StructTreeDirect {
    const pdf::Dictionary* dictionary = nullptr;
};
// /StructTreeRoot as a reference (its id as written in the catalog) to a
// dictionary, borrowed from the object table.
struct StructTreeReferenced {
    pdf::ObjectId id{};
    const pdf::Dictionary* dictionary = nullptr;
};
// No catalog, no /StructTreeRoot, a value of another kind, or a reference
// that does not lead to a dictionary.
struct StructTreeAbsent {};

using StructTreeRootRef = std::variant<StructTreeDirect, StructTreeReferenced, StructTreeAbsent>;

// The catalog's /StructTreeRoot. Never fails: anything unreadable is absent.
// The answer borrows from `document` and lives no longer than it is unchanged.
[[nodiscard]] StructTreeRootRef catalog_struct_tree_root(const pdf::Document& document);

} // namespace quorvane::core::image_edit
