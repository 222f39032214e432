// The redaction task panel's list of marks: every redaction mark of the
// document in one stable order (page, then top edge, then left edge, then
// id), the current mark and the walk through the list, and the kind of
// marking the panel starts in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::app::redaction_panel {

// One row of the list: the page, the mark's annotation id and its
// rectangle (min x, min y, max x, max y).
struct RedactionMarkEntry {
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    std::array<float, 4> rect{0, 0, 0, 0};
    friend bool operator==(const RedactionMarkEntry&, const RedactionMarkEntry&) = default;
};

// Sorts stably by page, then min y, then min x (both in the total order of
// floats: -0.0 before +0.0, NaN at the ends by sign), then annotation id.
void sort_redaction_marks(std::vector<RedactionMarkEntry>& marks);

// The position of (page, annotation) in the list.
[[nodiscard]] std::optional<std::size_t>
mark_position(const std::vector<RedactionMarkEntry>& marks, std::uint64_t page, std::uint64_t annotation);

// Where previous or next leads (previous wins when both are pressed):
// previous to the entry before the current one, only when it is in the
// list and not first; next to the entry after it, or to the first entry
// when there is no current mark in the list. None when nothing moves.
[[nodiscard]] std::optional<std::size_t> mark_step_target(
    std::optional<std::size_t> current, std::size_t count, bool previous, bool next);

// The kind the panel shows: the stored kind when chosen (0 text, 1 area);
// not chosen (2): text when the current page's text was read and is not
// empty, area otherwise (a page not read yet counts as area).
[[nodiscard]] std::uint8_t effective_redaction_kind(std::uint8_t stored, std::optional<bool> page_has_text);

} // namespace quorvane::app::app::redaction_panel

namespace quorvane::core::engine {
struct OpenDocumentCore;
}
namespace quorvane::core::error {
struct CoreError;
}

#include <expected>

namespace quorvane::app::app::redaction_panel {

// The redaction marks (annotations of subtype /Redact) of every page of
// the document, in page order; the id of a mark is its position in the
// page's /Annots; the rectangle is its /Rect in page points.
[[nodiscard]] std::expected<std::vector<RedactionMarkEntry>, core::error::CoreError>
read_redaction_marks(const core::engine::OpenDocumentCore& document);

} // namespace quorvane::app::app::redaction_panel
