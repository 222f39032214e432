// The page box (/MediaBox) and the crop box (/CropBox) of the pages of an open
// document: read as the user sees the page, and set in place through the
// engine. A crop only hides what lies outside the box: the page content is
// left as it is, so removing the crop brings everything back.
//
// "Displayed" boxes are in points on the page as shown: its rotation applied,
// its /UserUnit multiplied in, measured from the top-left corner of the whole
// page box with y growing downwards; the page box itself is therefore
// (0, 0, width, height). "Own" boxes are in the page's default user space
// (PDF coordinates, y upwards), as the dictionary stores them.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>

namespace quorvane::core::document::page_caches {

struct PageBox {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    [[nodiscard]] float width() const { return x1 - x0; }
    [[nodiscard]] float height() const { return y1 - y0; }
    friend bool operator==(const PageBox&, const PageBox&) = default;
};

// Two boxes within `tolerance` on each of their four coordinates.
[[nodiscard]] bool boxes_match(const PageBox& a, const PageBox& b, float tolerance);

// The smallest side a crop may keep, and the slack allowed on the edges.
inline constexpr float min_crop_side = 3.0F;
inline constexpr float crop_tolerance = 0.01F;

// The whole page box of page `page`, displayed. A page without a usable
// /MediaBox is a US Letter page, as the engine draws it. Takes the engine
// lock.
[[nodiscard]] std::expected<PageBox, error::CoreError>
page_box(const OpenDocument& document, std::uint64_t page);

// The crop box of page `page` (its part inside the page box), displayed;
// none when the page has no usable crop box or it equals the page box within
// 0.01 on every side. Takes the engine lock.
[[nodiscard]] std::expected<std::optional<PageBox>, error::CoreError>
page_crop_box(const OpenDocument& document, std::uint64_t page);

// Writes `own` as the /CropBox of page `page` (on the page itself, whatever
// it inherited). Takes the engine lock; records the change on the handle.
[[nodiscard]] std::expected<void, error::CoreError>
set_page_crop_box(OpenDocument& document, std::uint64_t page, const PageBox& own);

// Crops page `page` to `shown`, a displayed box: it must be finite, start at
// no less than −0.01, be at least 3 points wide and high and end within the
// displayed page plus 0.01, else InvalidParameter with the French reason. The
// page tree is checked first; the box is turned into the page's own space,
// clamped to the page box and set.
[[nodiscard]] std::expected<void, error::CoreError>
crop_page(OpenDocument& document, std::uint64_t page, const PageBox& shown);

// Makes the crop box of page `page` the page box again; a page whose crop
// box is already within 0.01 of its page box is left untouched (nothing is
// written). The page tree is checked before a change.
[[nodiscard]] std::expected<void, error::CoreError>
reset_page_crop(OpenDocument& document, std::uint64_t page);

// The displayed box of `own` on a page whose page box is `media` (own space),
// turned `quarter_turns` clockwise with the unit `user_unit`; and back.
[[nodiscard]] PageBox
own_to_displayed(const PageBox& own, const PageBox& media, std::uint8_t quarter_turns, float user_unit);
[[nodiscard]] PageBox
displayed_to_own(const PageBox& shown, const PageBox& media, std::uint8_t quarter_turns, float user_unit);

} // namespace quorvane::core::document::page_caches
