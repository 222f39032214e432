// Bringing what a tab shows in line with its document after the document's
// pages changed: the page sizes are read again, the page images follow the
// pages they show or are drawn anew, and what was read of the old pages
// (page text, links, objects, the text selection) is dropped.
#pragma once

#include "app/src/document_actions/changed_pages.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// After a change of the active tab's document: unless nothing changed, what
// was computed from the old content (page data, text selection, searches)
// is dropped; the page sizes and the form fields are read again; unless the
// change kept the pages in place, the page labels are read again and the
// scanned-page check restarts; the page images follow the page map of
// `changed` over `count_before` pages (by default the count the page view
// knew before the change) through texture_render_job.
void refresh_tab_document_info(
    app::App& app, const ChangedPages& changed, std::optional<std::uint64_t> count_before = std::nullopt);

// The same when nothing tells what the change did: every page is drawn anew.
void refresh_tab_document_info(app::App& app);

// The active tab's page images follow a change of its document's pages:
// the page revision advances; with a map, each kept page image moves to its
// page's new index and the others go; without one, every image goes and the
// render thread is handed the document again at the next lookup. The page
// selection and the current page are brought within the new page count.
void texture_render_job(app::App& app, const std::optional<PageMap>& page_map);

} // namespace quorvane::app::document_actions
