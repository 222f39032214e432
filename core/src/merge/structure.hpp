// The logical structure tree (tags) in a merge: the appended document's
// top-level structure elements join the target's single structure tree root.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <expected>
#include <optional>
#include <vector>

namespace quorvane::core::merge {

struct StructureTreeParts {
    std::vector<pdf::Object> kids{};           // the root's top-level kids
    std::optional<pdf::Dictionary> role_map{}; // copies, when dictionaries
    std::optional<pdf::Dictionary> class_map{};
    bool marked = false;                    // the catalog's /MarkInfo /Marked
    std::optional<pdf::ObjectId> root_id{}; // when the root is an indirect object
};

// The parts of a document's structure tree, or none when its catalog has no
// usable /StructTreeRoot (missing, or not leading to a dictionary).
[[nodiscard]] std::optional<StructureTreeParts>
read_structure_tree_parts(const pdf::Document& document);

// Appends the parts' kids to the target's root (made when the target has none,
// or moved into an object when written in the catalog), points each kid
// element's /P at that root, adds the role and class map entries the target
// lacks, and marks the target as tagged when it had no root and the appended
// document was marked. Fails only when the target's catalog cannot be read.
[[nodiscard]] std::expected<void, error::CoreError>
merge_structure_trees(pdf::Document& target, const StructureTreeParts& appended);

} // namespace quorvane::core::merge
