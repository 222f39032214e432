// Reading a page's annotations at object level.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace quorvane::core::annotations {

// Elements of a page's /Annots beyond this many are not looked at.
inline constexpr std::size_t max_page_annotation_refs = 100'000;

// One element of a page's /Annots: its position and, when it is (or refers
// to) a dictionary, that dictionary, viewed in the document.
struct PageAnnotationRef {
    std::size_t position = 0;
    const pdf::Dictionary* dictionary = nullptr;
};

// The elements of the page's /Annots array (a reference to the array
// followed), at most max_page_annotation_refs, in order. A missing page, a
// missing /Annots or one of another type gives an empty list. The
// dictionaries live as long as the document is not changed.
std::vector<PageAnnotationRef>
page_annotation_refs(const pdf::Document& document, pdf::ObjectId page);

// The annotation's /Rect (a reference followed) with its corners sorted:
// min x, min y, max x, max y in page points; none when it is missing or not
// four numbers.
std::optional<std::array<float, 4>> annotation_rect(const pdf::Document& document, const pdf::Dictionary& annotation);

} // namespace quorvane::core::annotations
