// The view's own turn of the pages and the reading tone of the page view:
// how the pages of the active tab are shown, never what the document holds.
#pragma once

#include <cstdint>

namespace quorvane::app::app {

struct App;

namespace tabs {
struct Tab;
}

// Turns the tab's view a quarter turn clockwise or anticlockwise; the current
// page, when there is one, stays in view.
void rotate_view(tabs::Tab& tab, bool clockwise);

// Shows the tab's pages unturned again, keeping the current page in view.
void reset_view_rotation(tabs::Tab& tab);

// The tone the page view renders with: the night tone of the preferences
// while reading with "night" on, else none (255).
[[nodiscard]] std::uint8_t effective_page_tone(const App& app);

// Hands the effective tone to the active tab's page images when it differs
// from the one they were rendered with: they are redrawn in the new tone.
void apply_page_tone(App& app);

} // namespace quorvane::app::app
