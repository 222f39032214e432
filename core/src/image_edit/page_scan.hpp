// Reading a page's objects for the object writers: one pass over the page's
// content streams (and the forms they draw) that lists images, paths and text
// objects in paint order with where each image is painted and under what.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/page_objects.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace quorvane::core::image_edit {

// The program's own marked-content tag around every image it places.
inline constexpr std::string_view image_tag = "TavikImage";

// The objects of the page `page` shown with `placement`. DamagedStructure
// "page {n} {g} illisible" when the page is not a dictionary. A content
// stream that cannot be read adds nothing.
// Reduced: a text object is one object whose bounds are the points where
// its text operators place text, widened by the font size (not the glyph
// boxes); an operator that runs over two /Contents streams is not read (the
// image it paints is not listed, rather than listed with a refusal).
[[nodiscard]] std::expected<PageObjectSet, error::CoreError> collect_page_objects(
    const pdf::Document& document, pdf::ObjectId page, const text_edit::layout::ViewPlacement& placement);

// The structure element that owns marked content `mcid` of the page: page
// /StructParents, the structure tree's /ParentTree, the array there, its
// element `mcid`, a reference to a dictionary. None otherwise.
[[nodiscard]] std::optional<pdf::ObjectId>
find_image_structure_element(const pdf::Document& document, pdf::ObjectId page, std::optional<std::int64_t> mcid);

// The /Alt of a structure element when it is a string, decoded and trimmed
// of Unicode white space; none otherwise (an empty result included).
[[nodiscard]] std::optional<std::string>
read_structure_alt_text(const pdf::Document& document, pdf::ObjectId element);

// The number of streams of the page's /Contents (0 without one).
[[nodiscard]] std::size_t content_stream_count(const pdf::Document& document, pdf::ObjectId page);

} // namespace quorvane::core::image_edit
