// Object edits written into a file: one edit of a page image, or a new image
// painted on a page (pasted, duplicated or inserted, with the objects it
// brings along), worked on a copy of the object-level document and appended
// to the file's bytes as one incremental update, so that the original bytes
// (and any signed revision in them) stay an unchanged prefix.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/requests.hpp"
#include "core/src/objects/graph.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/security.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::objects {

// The pages of a document in order, each a page object id.
using PageIds = std::span<const pdf::ObjectId>;

struct ObjectEditWrite {
    std::vector<std::uint8_t> bytes{}; // the file as it is now
    bool written = false;              // an update was appended
    image_edit::ImageEditOutcome outcome{};
};

// Image `object_index` of page `page_index` edited by `operations` (see
// image_edit::write_image_edit) in `file`, whose object-level reading is
// `view` (not changed). PageOutOfRange for a page past the list. An edit
// that changes nothing appends nothing.
[[nodiscard]] std::expected<ObjectEditWrite, error::CoreError> write_image_edit_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    PageIds pages,
    std::uint64_t page_index,
    std::uint64_t object_index,
    std::span<const image_edit::ImageEditOp> operations,
    bool keep_placement);

// A new image painted on top of page `page_index` at the view-space
// `placement` (upright for the raster's EXIF orientation when the source is
// pixels): from pixels, or from an image XObject captured elsewhere (its
// subgraph imported first).
struct NewImage {
    image_edit::Matrix placement = text_edit::content::identity_matrix;
    std::optional<image_edit::SharedDecodedImage> pixels{};
    std::optional<ObjectSubgraph> xobject{};
    std::optional<std::string> alt_text{};
};

// InvalidParameter "image d'origine absente" when neither pixels nor an
// XObject is given.
[[nodiscard]] std::expected<ObjectEditWrite, error::CoreError> write_new_image_to_bytes(
    std::span<const std::uint8_t> file,
    const pdf::Document& view,
    const pdf::DocumentEncryption* encryption,
    PageIds pages,
    std::uint64_t page_index,
    const NewImage& image);

} // namespace quorvane::core::objects
