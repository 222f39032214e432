// The hand cursor of panning: open over what can be dragged, closed while
// it is dragged.
#pragma once

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::widgets {

// Sets the open hand, or the closed hand while `dragging`; the platform
// layer turns the icon into its own cursor.
void show_hand_cursor(ui::Context& ctx, bool dragging);

} // namespace quorvane::app::widgets
