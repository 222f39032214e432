// The status bar: the row at the bottom of the window, on the active tab.
// From left to right: previous page, the page field (page numbers and page
// labels) with the page count, next page; zoom out, the zoom field, zoom in,
// the two fits, the view kind and, while the view is turned, its reset.
#pragma once

#include <cstdint>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::app::status_bar {

// The fixed identities of the page field and the zoom field.
[[nodiscard]] std::uint64_t page_field_id();
[[nodiscard]] std::uint64_t zoom_field_id();

// Draws the row into `ui` and applies what the user did on it.
void show_status_bar(App& app, ui::Ui& ui);

// Gives the page field the keyboard focus with the current page's number
// selected, so that typing replaces it; nothing without pages.
void focus_page_field(const tabs::Tab& tab, ui::Context& ctx);

// Records a request to focus the page field, served by the bar within the
// next few frames.
void request_page_field_focus(ui::Context& ctx);

// Reads the document's page labels into the tab again when the document or
// its edit counter changed since they were read (and the engine is free).
void refresh_page_labels(tabs::Tab& tab);

} // namespace quorvane::app::app::status_bar
