// Page contents rewriting: the one step through which changed page content
// reaches the object-level document. Writers collect byte-range edits of the
// page's decoded streams and glyphs to remove from text-show operations; this
// turns them into new stream objects, recording every older object it
// replaces in the edit's journal so that the caller can roll back.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object_id.hpp"
#include "core/src/text_edit/content/interpreter.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"
#include "core/src/text_edit/writer/journal.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvane::core::text_edit::writer {

// References that reach each object; above 1 the object is shared.
using ReferenceCounts = std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash>;

// Applies `edits` to the page's streams in `document`: glyph removals become
// rewritten text-show operations, /ActualText of spans whose every glyph is
// removed becomes "()", then each touched stream is spliced once and stored
// (in place, or as a new object for a page stream shared with other pages).
// Refusals are DamagedStructure; objects replaced before a failure stay
// replaced (roll back through the journal).
[[nodiscard]] std::expected<void, error::CoreError> rewrite_page_contents(
    PageContentEdits edits,
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    std::span<const content::ShownText> runs,
    const ReferenceCounts& counts);

// A string or a number of a text-show operation.
using TextShowElement = std::variant<std::string, float>;

struct ParsedTextShow {
    std::string prefix{}; // written before the new TJ ("T* " for ', Tw Tc T* for ")
    std::vector<TextShowElement> elements{};
};

// Exactly one Tj, TJ, ' or " operation with usable operands; none otherwise.
[[nodiscard]] std::optional<ParsedTextShow> parse_text_show_operation(std::string_view bytes);

// The operation rewritten as one TJ without the glyphs flagged 1, each
// replaced by an adjustment equal to its full advance so that the others stay
// in place; or a French refusal.
[[nodiscard]] std::expected<std::string, std::string> rewrite_text_show_operation(
    std::string_view operation, const content::ShownText& run, std::span<const std::uint8_t> flags);

// The pending object edits of the objects apply: a kind and two keys.
struct ObjectEditRecord {
    std::uint8_t kind = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

// Stable sorts by (kind, first, second), ascending or descending.
void sort_object_edits_ascending(std::vector<ObjectEditRecord>& records);
void sort_object_edits_descending(std::vector<ObjectEditRecord>& records);

} // namespace quorvane::core::text_edit::writer
