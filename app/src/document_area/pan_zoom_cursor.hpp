// The cursor of the window's temporary pan and zoom modes over the page
// view (or the organiser's grid): a hand while the pan key is held or a pan
// drag runs, a magnifier while the zoom key is held.
#pragma once

#include "app/src/ui/input.hpp"
#include "app/src/ui/output.hpp"
#include "app/src/ui/types.hpp"

#include <optional>

namespace quorvane::app::ui {
class Ui;
}

namespace quorvane::app::document_area {

// The pointer-mode values the cursor depends on, as the window's key
// handling and its pan gesture keep them.
struct PanZoomPointer {
    bool pan_key_held = false;
    bool zoom_key_held = false;
    // The drag in progress was started by a plain primary drag (not the pan
    // key, not the middle button): it shows no hand unless zooming.
    bool simple_drag = false;
    std::optional<ui::PointerButton> pan_button{}; // the button of the pan drag in progress
};

// The cursor to set, or none to leave the cursor as it is; `over`: the
// pointer is over the view on its layer; `alt`: the Alt key is down.
[[nodiscard]] std::optional<ui::CursorIcon> pan_zoom_cursor(const PanZoomPointer& pointer, bool over, bool alt);

// Sets that cursor for the view `rect` drawn in `ui` (clipped to its clip
// rectangle, on its layer).
void update_pan_zoom_cursor(const PanZoomPointer& pointer, ui::Ui& ui, ui::Rect rect);

} // namespace quorvane::app::document_area
