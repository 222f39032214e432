// The text-editing layouts of the pages of an object-level view: each page is
// laid out once per view and shared; the layouts go with the view when it is
// rebuilt after a change. Form XObjects that another page can also reach are
// judged through the view's object reference index.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/object_io/view.hpp"
#include "core/src/pdf/document.hpp"
#include "core/src/text_edit/api/cache.hpp"
#include "core/src/text_edit/layout/text_blocks.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <unordered_map>

namespace quorvane::core::document {

// The view's slot: page index -> layout.
struct PageTextLayouts {
    std::unordered_map<std::uint64_t, std::shared_ptr<const text_edit::api::PageTextLayout>>
        pages{};
};

// How the page is shown: its crop box (else its media box, else US Letter),
// inherited and normalised; its user unit (1 unless a finite number above 0);
// its /Rotate in quarter turns (a multiple of 90, negative turns counted
// backwards; anything else 0).
[[nodiscard]] text_edit::layout::ViewPlacement
page_view_placement(const pdf::Document& document, const pdf::Dictionary& page);

// Whether a form XObject drawn on `page` can also be reached from another
// page, answered by walking the view's reference index upwards. The view's
// document and the index must outlive the callback.
[[nodiscard]] text_edit::layout::ReachableFromOtherPage
form_reachability(object_io::ObjectLevelView& view);

// The layout of page `page_index` kept in the view, or the one built now
// (with the view's font cache and generation) and kept. A page index beyond
// the view's pages is PageOutOfRange; an unreadable page dictionary is the
// layout's own damaged-structure error, and nothing is kept. The caller has
// the view to itself (engine lock).
[[nodiscard]] std::expected<std::shared_ptr<const text_edit::api::PageTextLayout>, error::CoreError>
view_page_text_layout(object_io::ObjectLevelView& view, std::uint64_t page_index);

} // namespace quorvane::core::document
