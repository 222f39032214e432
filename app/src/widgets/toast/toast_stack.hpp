// The toast stack of the window, run once a pass near the end of the frame:
// the toasts' timers, their place at the bottom of the window, their
// drawing, and what the user did on them (dismissing a toast, pressing one
// of its buttons).
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::widgets {

// The stack's floating area, and the values it keeps in the toolkit's
// temporary memory: the id (u64) of the toast under the pointer or holding
// keyboard focus, the id (u64) of the toast holding keyboard focus (Escape
// dismisses it), and its natural width for one set of visible toasts.
inline const ui::Id toast_stack_id = ui::Id::of("toasts");
inline const ui::Id toast_hovered_key = ui::Id::of("toast-survolee");
inline const ui::Id toast_focus_key = ui::Id::of("toast-focus");
inline const ui::Id toast_natural_width_key = ui::Id::of("toasts-largeur-naturelle");

struct ToastNaturalWidth {
    std::uint64_t signature = 0;
    float width = 0.0f;
};

void show_toast_stack(app::App& app, ui::Context& ctx);

// The toast holding keyboard focus, as the stack left it.
[[nodiscard]] std::optional<std::uint64_t> focused_toast(const ui::Context& ctx);

// The rectangles of the interactive widgets that the layers other than the
// toast stack's placed in the previous pass, at most 560 wide and 80 high
// and touching `content`, in the toolkit's order.
[[nodiscard]] std::vector<ui::Rect> collect_obstacle_rects(const ui::Context& ctx, ui::Rect content);

} // namespace quorvane::app::widgets
