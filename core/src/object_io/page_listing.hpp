// Page listings that whole-document rewrites use: the leaves of the page tree
// in document order, and the annotation dictionaries of one page.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/error.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstddef>
#include <expected>
#include <vector>

namespace quorvane::core::object_io {

// The pages of the document in order, as page_tree_page_ids reads them (one
// listing for the whole program: a page named twice in the tree is listed
// twice, kids that name no dictionary are not pages). Fails with the object
// layer's error when the catalog cannot be read or its /Pages is missing or
// not a reference (a type error naming the type found).
[[nodiscard]] std::expected<std::vector<pdf::ObjectId>, pdf::ObjectError>
collect_page_tree_object_ids(const pdf::Document& document);

// The annotation dictionaries of the page `page`, in /Annots order, each
// element followed through references; elements that are not dictionaries
// are passed over. Empty when the page or its /Annots array cannot be read.
// The pointers view into `document` and live as long as it is not changed.
[[nodiscard]] std::vector<const pdf::Dictionary*>
page_annotation_dictionaries(const pdf::Document& document, pdf::ObjectId page);

} // namespace quorvane::core::object_io
