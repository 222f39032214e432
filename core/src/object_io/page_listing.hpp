// Page listings that whole-document rewrites use: the leaves of the page tree
// in document order, and the annotation dictionaries of one page.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/reduce/prune.hpp"

#include <cstddef>
#include <expected>
#include <vector>

namespace quorvane::core::object_io {

// Nodes deeper than this (the /Pages node is depth 0) are not listed.
inline constexpr std::size_t max_page_listing_depth = 64;

// Appends the leaves below `node` to `out`: returns at once when `depth` is
// above max_page_listing_depth or the node was visited already (it is marked
// visited otherwise); an absent node is skipped; a node whose /Kids (through a
// reference) is an array is descended into element by element, references
// only; any other node is a leaf. Never fails.
void collect_page_tree_ids_recursive(
    const pdf::Document& document,
    pdf::ObjectId node,
    reduce::ObjectIdSet& visited,
    std::vector<pdf::ObjectId>& out,
    std::size_t depth);

// The leaves of the page tree in document order, each listed once. Fails with
// the object layer's error when the catalog cannot be read or its /Pages is
// missing or not a reference (a type error naming the type found).
[[nodiscard]] std::expected<std::vector<pdf::ObjectId>, pdf::ObjectError>
collect_page_tree_object_ids(const pdf::Document& document);

// The annotation dictionaries of the page `page`, in /Annots order, each
// element followed through references; elements that are not dictionaries
// are passed over. Empty when the page or its /Annots array cannot be read.
// The pointers view into `document` and live as long as it is not changed.
[[nodiscard]] std::vector<const pdf::Dictionary*>
page_annotation_dictionaries(const pdf::Document& document, pdf::ObjectId page);

} // namespace quorvane::core::object_io
