// What the document area shows for a document without pages: a short
// explanation and a button that adds a blank page, so the document can be
// worked on again.
#pragma once

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::app {

struct App;

// The size of the blank page the button inserts: A4 in points.
inline constexpr float zero_page_blank_width = 595.28f;
inline constexpr float zero_page_blank_height = 841.89f;

// Draws the empty state inset 32 px in `ui`'s area and inserts the blank
// page at index 0 when its button is clicked.
void show_zero_page_state(App& app, ui::Ui& ui);

} // namespace quorvane::app::app
