// The page operations' work on one open document, page by page in the order
// given: each stops at the first page that fails and reports its error,
// leaving the pages already changed for the caller to roll back.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace quorvane::app::app {

// One page to crop and the box to keep, in points on the page as displayed
// (its rotation applied, from the top-left corner of the whole page box).
struct CropEntry {
    std::uint64_t page = 0;
    core::document::page_caches::PageBox box{};
    friend bool operator==(const CropEntry&, const CropEntry&) = default;
};

// Makes every listed page show `quarter_turns` (0 to 3, clockwise); a page
// already showing it is not touched.
[[nodiscard]] std::expected<void, core::error::CoreError> set_pages_rotation(
    core::document::OpenDocument& document, std::span<const std::uint64_t> pages, std::uint8_t quarter_turns);

// Sets each page's crop box from its displayed box; a box that does not fit
// the page, or keeps less than 3 points a side, is refused.
[[nodiscard]] std::expected<void, core::error::CoreError>
crop_pages_body(core::document::OpenDocument& document, std::span<const CropEntry> entries);

// Gives each cropped page its whole page box back; a page whose crop box is
// within 0.01 point of it is left as it is.
[[nodiscard]] std::expected<void, core::error::CoreError>
reset_pages_crop_body(core::document::OpenDocument& document, std::span<const std::uint64_t> pages);

} // namespace quorvane::app::app
