// Writing an edit of one image of a page into the object-level document:
// move, resize, rotate, mirror, crop, replace, delete, opacity, paint order
// and alternate text, worked out from the image tool's operations and written
// as the program's own image block in place of the operators that painted
// the image (or in front of, behind, over or under other objects). And
// painting a new image on top of a page. Nothing is saved here: the caller
// stores the objects the journal names.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/page_objects.hpp"
#include "core/src/image_edit/requests.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"
#include "core/src/text_edit/writer/contents.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace quorvane::core::image_edit {

// The page an edit works on: its object, how it is shown, and the reference
// counts of the document as it was before the edit.
struct ImageEditPage {
    pdf::ObjectId page{};
    text_edit::layout::ViewPlacement placement{};
    const text_edit::writer::ReferenceCounts* counts = nullptr;
};

// Whether `request` asks for anything other than what `image` shows: a new
// source, a removal, a reorder, another matrix (beyond
// max(|current|, |requested|) · 1e-5 + 1e-4 per coefficient), another
// effective crop (within 1e-5), another opacity (in thousandths) or an
// ExtGState opacity on one side only, another alternate text.
[[nodiscard]] bool image_request_differs(const ImagePlacementRequest& request, const PageImageUse& image);

// Applies `operations` (in order, a later one of a kind overriding an earlier
// one) to image `object_index` of the page's objects. `keep_placement` (a
// downscale came with them) keeps the matrix and crop exactly when pixels
// are replaced. Failures are listed with each step in the implementation; a
// failure after the structure tree was changed leaves that change in the
// document, to be rolled back through the journal.
// Reduced: an invisible recognised-text block that belongs to the image does
// not follow it when it moves (the program writes no such block yet).
[[nodiscard]] std::expected<ImageEditOutcome, error::CoreError> write_image_edit(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    std::uint64_t object_index,
    std::span<const ImageEditOp> operations,
    bool keep_placement);

// Paints the request's image on top of the page. With `original`, the image
// it copies: its source when the request keeps it, and the clipping and
// graphics states to re-create around it.
[[nodiscard]] std::expected<void, error::CoreError> rewrite_image_in_content(
    pdf::Document& document,
    text_edit::writer::ObjectEditJournal& journal,
    const ImageEditPage& page,
    const PageImageUse* original,
    const ImagePlacementRequest& request);

} // namespace quorvane::core::image_edit
