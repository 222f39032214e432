// The central region of the window: what the bars, side panels and banners
// leave of it. It shows the active tab's document area on the page-area
// background, or the tab's state (opening, nothing open) on the window
// background. Interface thread only.
#pragma once

#include "app/src/ui/color.hpp"

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

struct App;

// The region's fill: the page-area background behind a document's pages,
// the window background otherwise.
[[nodiscard]] ui::Color32 central_region_fill(bool shows_document, bool dark);

// Records the region's rectangle (`central_rect`), then draws the central
// area in it.
void show_central_region(App& app, ui::Context& ctx);

} // namespace quorvane::app::app
