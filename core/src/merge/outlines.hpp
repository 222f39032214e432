// Outlines (bookmarks) in a merge: the appended document's top-level items are
// linked after the target's own, under the target's outline root.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <unordered_set>

namespace quorvane::core::merge {

// Links the items (already moved into the target) as the last top-level items
// of the target's outline root (made when missing or of the wrong kind, moved
// into an object when written in the catalog) and sets the root's /Count to
// its visible items. An empty list changes nothing. Fails with the object
// layer's text when the catalog, the root or an item cannot be read as needed;
// what was linked before stays.
[[nodiscard]] std::expected<void, error::CoreError>
merge_outlines(pdf::Document& target, std::span<const pdf::ObjectId> items);

// The visible items below `node`: every item of its chain once, and below an
// item whose direct /Count is positive, its own visible items. `visited` is
// shared by the whole count, so cycles end; deep outlines use no recursion.
[[nodiscard]] std::uint64_t count_visible_outline_items(
    const pdf::Document& document,
    const pdf::Dictionary& node,
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& visited);

} // namespace quorvane::core::merge
