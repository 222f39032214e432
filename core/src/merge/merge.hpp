// The object-level merge: the pages of one document put into another at a
// page position, with every object they reach moved in under new numbers, and
// the appended catalog's form, outline, named destinations, structure tree
// and page labels merged into the target's. Nothing is re-rendered: both
// documents are object-level documents owned by the caller.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace quorvane::core::merge {

// Adds `offset` to the number of every reference inside `object` (arrays,
// dictionaries, stream dictionaries), saturating at the largest 32-bit number;
// references to object 0 (the head of the free list: nothing) are left alone.
// Returns the largest number written, 0 when none.
std::uint32_t shift_object_references(pdf::Object& object, std::uint32_t offset);

// Merges `appended` (taken over) into `target` before page `position`.
// The page counts are those both documents are expected to have; each page
// tree must give at least that many pages ("arbre des pages illisible ({}
// pages retrouvées sur {})"). A position past the target's last page is
// PageOutOfRange. Moved objects whose numbers would pass the object layer's
// limit fail with DamagedStructure "trop d'objets". Returns the qualified
// names of appended form fields whose scripts may name a renamed field. On an
// error the target may be partly changed; callers discard it.
// The structure tree's parent tree is not rebuilt after the merge.
[[nodiscard]] std::expected<std::vector<std::string>, error::CoreError>
merge_documents_at_object_level(
    pdf::Document& target,
    std::uint64_t target_page_count,
    pdf::Document appended,
    std::uint64_t appended_page_count,
    std::uint64_t position);

} // namespace quorvane::core::merge
