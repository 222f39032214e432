// Page-structure edits of an open document, made in place through the engine:
// moving and removing pages, rotating one page, reading a rotation and
// inserting a blank page. Each edit takes the engine lock for its whole engine part, checks the
// page tree once per handle before the first change, tells the page caches
// what moved, records the change on the handle and, after releasing the lock,
// renumbers the page labels. None of them saves the file.
//
// Page indices are 0-based; the engine takes them as signed 32-bit numbers, so
// larger ones are refused with PageOutOfRange.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace quorvane::core::document::page_caches {

// Blank pages are 3 to 14,400 points a side.
inline constexpr float min_blank_page_side = 3.0F;
inline constexpr float max_blank_page_side = 14'400.0F;

// Moves the listed pages, in list order, so that the first of them ends at
// `destination`. PageOutOfRange for an index at or past the count (the first
// such, in list order) or a destination whose block would run past the end;
// an empty list, or pages already in place, changes nothing. EngineFailure
// when a page cannot be measured or the engine refuses the move (a page
// listed twice among them).
[[nodiscard]] std::expected<void, error::CoreError> move_pages(
    OpenDocument& document, std::span<const std::uint64_t> indices, std::uint64_t destination);

// Turns page `index` clockwise by `quarter_turns` (only the two lowest bits
// count: −1 is a quarter turn counter-clockwise). A failed page-tree check is
// only logged here: a rotation is safe on any tree.
[[nodiscard]] std::expected<void, error::CoreError>
rotate_pages(OpenDocument& document, std::uint64_t index, std::int32_t quarter_turns);

// The rotation of page `index` in quarter turns clockwise, 0 to 3.
[[nodiscard]] std::expected<std::uint8_t, error::CoreError>
page_rotation(const OpenDocument& document, std::uint64_t index);

// Removes the listed pages (any order; a page listed twice goes once).
// PageOutOfRange for the first index at or past the count; InvalidParameter
// when the list would leave the document without a page, since a document
// needs one. An empty list changes nothing.
[[nodiscard]] std::expected<void, error::CoreError>
delete_pages(OpenDocument& document, std::span<const std::uint64_t> indices);

// Inserts an empty page of `width` × `height` points so that it gets `index`
// (the page count appends). InvalidPageSize outside 3–14,400 points (NaN
// included), PageOutOfRange past the count.
[[nodiscard]] std::expected<void, error::CoreError>
insert_blank_page(OpenDocument& document, std::uint64_t index, float width, float height);

} // namespace quorvane::core::document::page_caches
