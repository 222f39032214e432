// Link annotations that lie over the words of an edited block keep covering
// the same words once the block is rewritten: each link is moved and
// reshaped around the new place of its words (one quadrilateral per line
// when the words now wrap), and removed when all of its words are gone.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::core::text_edit::writer {

// The frame of the editor's layout: origin, advance and line-up directions.
struct BlockFrameAxes {
    std::array<float, 2> origin{0, 0};
    std::array<float, 2> u{1, 0};
    std::array<float, 2> v{0, 1};
};

struct LinkAnnotationPlacement {
    pdf::ObjectId id{};
    std::uint64_t position = 0; // in the page's /Annots
    std::array<float, 4> box{
        0, 0, 0, 0}; // its /Rect in the block frame: min x, min y, max x, max y
    bool has_quad_points = false;
};

// The entries of the page's /Annots (an array, or the array a reference
// designates); none when the page, the key or the array is missing.
[[nodiscard]] std::optional<std::vector<pdf::Object>>
page_annotation_entries(const pdf::Document& document, pdf::ObjectId page);

// The numbers among the items of the annotation's /Rect, normalised; none
// unless there are exactly four.
[[nodiscard]] std::optional<std::array<float, 4>>
read_annotation_rect(const pdf::Document& document, pdf::ObjectId annotation);

// The link annotations among the entries (a reference to a dictionary with
// /Subtype /Link and a readable /Rect), in the block frame.
[[nodiscard]] std::vector<LinkAnnotationPlacement> link_annotation_placements(
    const pdf::Document& document,
    std::span<const pdf::Object> entries,
    const BlockFrameAxes& frame);

// Moves, reshapes or removes the links over the editor's block after its
// content was rewritten; `runs` are the page's runs before the edit.
// DamagedStructure "annotation de lien illisible", "page illisible".
[[nodiscard]] std::expected<void, error::CoreError> links_follow_text(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const api::TextEditor& editor,
    std::span<const content::ShownText> runs);

} // namespace quorvane::core::text_edit::writer
