// The records the editing interface hands out and takes back: which block an
// editor belongs to, where a block stands on its page, why a block may not be
// edited, the document's own usable fonts, and the editing state of one block
// (TextEditor) with its lazily computed line layout.
#pragma once

#include "core/src/text_edit/api/cache.hpp"
#include "core/src/text_edit/fonts/pdf_font.hpp"
#include "core/src/text_edit/layout/block_lock.hpp"
#include "core/src/text_edit/layout/compose.hpp"
#include "core/src/text_edit/layout/display.hpp"
#include "core/src/text_edit/layout/layout_model.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::api {

// The block index of a block made on the page by the editor, not read from it.
inline constexpr std::uint64_t new_block_index = std::numeric_limits<std::uint64_t>::max();

// Which block of which page, chosen from the block list of which revision.
struct TextBlockRef {
    std::uint64_t page = 0;
    std::uint64_t block = 0;
    std::uint64_t revision = 0;
    friend bool operator==(const TextBlockRef&, const TextBlockRef&) = default;
};

// Where a block stands on its page. The frame the line layout composes into:
// a fixed height (max_height) or a free one, the start of the first baseline,
// the unit advance and line-up directions, the wrap width, the line spacing,
// reference size and first-line indent recorded with the block, the
// fit-to-frame flag and the alignment (0 left, 1 centre, 2 right, 3 justify).
using TextBlockPlacement = layout::BlockFrame;

// Why a block may not be edited; block_refusal_message gives its sentence.
using BlockRefusal = layout::BlockLockReason;

[[nodiscard]] inline std::string block_refusal_message(const BlockRefusal& refusal) {
    return layout::lock_reason_text(refusal);
}

// One usable font of the document: its family key, its dictionary and the font.
struct DocumentFontEntry {
    std::string family{};
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    std::shared_ptr<const fonts::PdfFont> font{};
};

// At most 400 entries, sorted by family key.
using DocumentFontCatalogue = std::vector<DocumentFontEntry>;

// The editable text of one page, shared read-only by the editors of its blocks.
using PageTextBlocks = PageTextLayout;

// The line layout of an editor: the composition of its live content into its
// frame, possibly reduced to fit a fixed height (its scale is the fit scale;
// the reduced content then comes with it).
using LineLayout = layout::FittedComposition;

// The editing state of one block. Copies are independent except for the
// immutable records they share (the page's blocks, the font catalogue and a
// computed line layout, which a copy keeps).
struct TextEditor {
    layout::LayoutModel snapshot{}; // the content as opened
    layout::LayoutModel content{};  // the live content
    std::optional<float> fit_hint{};
    std::shared_ptr<const PageTextBlocks> blocks{};
    std::shared_ptr<const DocumentFontCatalogue> fonts{};
    TextBlockRef block_ref{};
    std::uint64_t serial = 0;
    // Empty until a reader computes it; dropped by every change.
    mutable std::shared_ptr<const LineLayout> line_layout{};
    TextBlockPlacement placement{};
    TextBlockPlacement placement_at_open{};
    bool new_block = false;
    std::uint8_t prepared_flags = 0; // set: the block's paragraph marks are always written
    // Set by paragraph edits that the writer must record even for plain paragraphs.
    bool paragraphs_edited = false;
    bool paragraph_marks_forced = false;
};

// The next editor serial number of the process; never the same twice.
[[nodiscard]] std::uint64_t next_editor_serial();

// The user unit of the editor's page (1 without page records).
[[nodiscard]] float editor_user_unit(const TextEditor& editor);
// The page box, scale and rotation of the editor's page.
[[nodiscard]] layout::ViewPlacement editor_page_placement(const TextEditor& editor);

// The editor's line layout, computed from the live content and placement
// when not cached (the only change a reader makes to the editor).
const LineLayout& compute_line_layout(const TextEditor& editor);

// Drops the cached line layout, keeping its fit scale as the fit hint when it
// is below 1 (no hint otherwise).
void drop_line_layout(TextEditor& editor);

} // namespace quorvane::core::text_edit::api
