// Finding the objects of an edit again. An edit of page objects is recorded
// against the page as it was shown and applied later on a page interpreted
// afresh, whose object and block lists may have been rebuilt: objects are
// found again by geometry and text with fixed tolerances, never by list
// position; objects that cannot be rewritten are refused with their reason;
// a batch may not name one object twice.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/image_edit/page_objects.hpp"
#include "core/src/text_edit/api/editor_records.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace quorvane::core::objects {

using Box = std::array<float, 4>; // x0 y0 x1 y1

enum class EditedObjectKind : std::uint8_t { TextBlock = 0, PageObject = 1 };

// What an edit recorded about its object: a text block by its bounds (view
// space, as the page's blocks give them) and its text; a page object by its
// matrix and bounds as its PageObjectInfo gave them.
struct EditedObjectTarget {
    EditedObjectKind kind = EditedObjectKind::PageObject;
    Box bounds{0, 0, 0, 0};
    std::string text{};
    image_edit::Matrix matrix = text_edit::content::identity_matrix;
};

struct LocatedObject {
    std::uint64_t kind = 0; // 0 text block, 1 page object
    std::uint64_t index = 0;
    friend bool operator==(const LocatedObject&, const LocatedObject&) = default;
};

struct LocatedKeyHash {
    std::size_t operator()(const std::pair<std::uint32_t, std::uint64_t>& key) const noexcept {
        return std::hash<std::uint64_t>{}(key.second * 2 + key.first);
    }
};

// The objects a batch has located so far.
using LocatedSet = std::unordered_set<std::pair<std::uint32_t, std::uint64_t>, LocatedKeyHash>;

struct FoundIndex {
    bool found = false;
    std::uint64_t index = 0;
    friend bool operator==(const FoundIndex&, const FoundIndex&) = default;
};

// How much two boxes overlap: none when they do not (a touching edge is an
// overlap); else intersection over union, with degenerate pairs (union at
// most the f32 epsilon) matching with 1.0 when their coordinates differ by
// less than 0.5 in total.
[[nodiscard]] std::optional<float> overlap_ratio(const Box& a, const Box& b) noexcept;

// The object whose matrix is nearest the target's (every component within
// 0.5, the smallest largest difference, the earlier on ties); else the one
// whose bounds overlap the target's most, with a ratio of at least 0.9 (the
// later on ties).
[[nodiscard]] FoundIndex find_page_object_by_placement(
    std::span<const image_edit::PageObjectInfo> objects, const Box& bounds, const image_edit::Matrix& matrix);

// The text with its white-space runs collapsed into single spaces, trimmed.
[[nodiscard]] std::string collapse_whitespace(std::string_view text);

// Whether a block (its text and view bounds) is the target: the same
// collapsed text, and centres within max(half the target's smaller side, 4)
// or boxes overlapping by a ratio of at least 0.3.
[[nodiscard]] bool text_block_matches_target(
    std::string_view key, const Box& bounds, std::string_view block_text, const Box& block_bounds);

// Among the blocks that match by text, the nearest by centre (the earlier on
// ties); else the block that overlaps most with a ratio of at least 0.85 (the
// later on ties).
[[nodiscard]] FoundIndex find_text_block_by_content_or_bounds(
    const text_edit::api::PageTextBlocks& blocks, const Box& bounds, std::string_view text);

// One target of a batch found again in the fresh lists. TextBlockChanged when
// it is not found, TextNotEditable or ImageNotEditable when it is found but
// refused, InvalidParameter "un même objet est visé deux fois" when the batch
// already located it.
[[nodiscard]] std::expected<LocatedObject, error::CoreError> locate_edited_objects(
    const text_edit::api::PageTextBlocks& blocks,
    std::span<const image_edit::PageObjectInfo> objects,
    const EditedObjectTarget& target,
    LocatedSet& seen);

// The editor of an existing block of the page's blocks. InvalidParameter
// "bloc de texte {} absent", TextNotEditable with the block's refusal or
// "bloc vide".
[[nodiscard]] std::expected<text_edit::api::TextEditor, error::CoreError> open_editor_for_page_block(
    std::shared_ptr<const text_edit::api::PageTextBlocks> blocks, const text_edit::api::TextBlockRef& target);

// An editor on a new block (block index all ones) whose live content is
// `content` and whose starting state is an empty block in content's first
// style.
[[nodiscard]] text_edit::api::TextEditor open_new_block_editor(
    std::shared_ptr<const text_edit::api::PageTextBlocks> blocks,
    const text_edit::api::TextBlockRef& target,
    text_edit::layout::LayoutModel content,
    const text_edit::api::TextBlockPlacement& placement);

} // namespace quorvane::core::objects
