// The side rail on the left of the window and the page open in it, with
// its resize handle (160 to 360 points, remembered).
//
// Reduced for now (the side panels come later): the thumbnails page lists
// the document's pages, a click going to that page; the other pages
// (bookmarks, comments, attachments, layers, signatures, search results)
// are not drawn, and the rail is then hidden.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::widgets {

void show_side_rail(app::App& app, ui::Context& ctx);

} // namespace quorvane::app::widgets
