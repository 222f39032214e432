// Copying a page's image object to the system clipboard.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <array>
#include <cstdint>
#include <expected>

namespace quorvane::app::page_data {

// The image identified as PageObjectInfo::content_id identifies it (its
// position in the page's object list, the page) copied to the clipboard:
// true when the clipboard now holds it, false when there is no clipboard,
// an error when the page or the object cannot be read.
// Reduced: the pixels are the image as the page draws it, rendered at
// 2 pixels a point (at most 4096 wide) and cut to the object's box, not the
// image's own samples; whatever the page draws over the image comes with it.
[[nodiscard]] std::expected<bool, core::error::CoreError>
copy_image_object_to_clipboard(const core::document::OpenDocument& document, const std::array<std::uint64_t, 3>& id);

} // namespace quorvane::app::page_data
