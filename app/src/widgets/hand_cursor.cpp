#include "app/src/widgets/hand_cursor.hpp"

#include "app/src/ui/context.hpp"

namespace quorvane::app::widgets {

void show_hand_cursor(ui::Context& ctx, bool dragging) {
    ctx.set_cursor_icon(dragging ? ui::CursorIcon::Grabbing : ui::CursorIcon::Grab);
}

} // namespace quorvane::app::widgets
