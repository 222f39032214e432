// The door through which the program starts editing text on a page of an open
// document: the page's editable blocks (built once per page and revision,
// kept with the document's object-level view), an editor on one existing
// block, an editor on a new block at a point of the page, and the document's
// own usable fonts.
#pragma once

#include "core/src/engine/open_document_core.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/text_edit/api/editor_records.hpp"
#include "core/src/text_edit/api/font_choice.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvane::core::text_edit::api {

// The style asked for a new block.
struct NewTextBlockParams {
    std::uint32_t width_kind = 0; // 1: `width` is given; otherwise automatic
    float width = 0;              // display units
    FontChoice font{};            // NoChange: the embedded family below
    float size = 12;              // points, in (0, 10000]
    std::array<float, 3> rgb{0, 0, 0};
    bool bold = false;
    bool italic = false;
    std::uint8_t embedded_family = 0;
};

struct LoadedPageBlocks {
    std::shared_ptr<const PageTextBlocks> blocks{};
    std::uint64_t revision = 0;
};

// The editable blocks of one page and the revision they were built for.
[[nodiscard]] std::expected<LoadedPageBlocks, error::CoreError>
load_page_text_blocks(const engine::OpenDocumentCore& document, std::uint64_t page);

// The editor of one existing block.
[[nodiscard]] std::expected<TextEditor, error::CoreError>
open_page_text_editing(const engine::OpenDocumentCore& document, const TextBlockRef& block);

// An editor on a new block whose first baseline starts at display point
// (x, y) of the page (top-left origin of the page as shown, y downwards).
[[nodiscard]] std::expected<TextEditor, error::CoreError> open_text_editor_on_page(
    const engine::OpenDocumentCore& document,
    std::uint64_t page,
    const NewTextBlockParams& params,
    std::string_view text,
    float x,
    float y);

// The document's own usable fonts (at most 400), sorted by family key.
[[nodiscard]] std::shared_ptr<const DocumentFontCatalogue>
document_font_catalogue(const engine::OpenDocumentCore& document);

// After the view's objects changed under it (a commit written or rolled
// back): drops everything derived from them and kept in the view (the pages'
// blocks, reference counts, fonts, the catalogue), built again on demand.
void forget_view_caches(object_io::ObjectLevelView& view);

// Empties the document's view slot, releasing the view and any pending
// commit kept in it: the next edit reads the document as it then is.
void drop_cached_object_view(const engine::OpenDocumentCore& document);

// An editor on `content`, with fallback faces and label styles resolved, and
// a lone single-line block widened to the free space on its right.
[[nodiscard]] TextEditor build_block_editor(
    const TextBlockRef& block,
    std::shared_ptr<const PageTextBlocks> blocks,
    layout::LayoutModel content,
    const TextBlockPlacement& placement,
    std::uint8_t flags,
    std::optional<float> fit_hint);

// TextNotEditable "bloc vide".
[[nodiscard]] error::CoreError empty_block_error();

} // namespace quorvane::core::text_edit::api
