// Bringing what a tab shows in line with its document after the document's
// pages changed: the page sizes are read again and the page images redrawn.
#pragma once

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::document_actions {

// After a change of the active tab's pages: the page sizes are read again at
// the next frame, the images of the old pages are dropped, the page revision
// advances and a repaint is asked for.
void refresh_tab_document_info(app::App& app);

} // namespace quorvane::app::document_actions
