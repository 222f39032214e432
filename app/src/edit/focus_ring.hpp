// The application-wide rule for keyboard focus rings: rings show only while
// the user navigates with the keyboard, and the frame update learns which
// widget last showed focus.
//
// Reduced for now (the edit tool's own ring drawing comes with the edit
// mode). Left out:
// - draw_focus_ring for the page widget of the edit mode.
#pragma once

#include "app/src/ui/id.hpp"

#include <optional>

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::edit {

// The widget that last held keyboard focus while drawing itself, with the
// viewport it was drawn in.
struct FocusedWidgetNote {
    ui::Id widget{};
    ui::Id viewport{};
};

// Remembers `widget` as the focused widget of the current viewport.
void note_focused_widget(ui::Context& ctx, ui::Id widget);
[[nodiscard]] std::optional<FocusedWidgetNote> noted_focused_widget(const ui::Context& ctx);

// A control drew its own focus ring in this pass; the frame's fallback
// ring then leaves it alone.
void note_own_focus_ring(ui::Context& ctx, ui::Id widget);
[[nodiscard]] bool own_focus_ring_painted(const ui::Context& ctx, ui::Id widget);

// Shows the focus ring from now on (keyboard moves of focus made by the
// program, region navigation among them), until the next pointer press.
void show_keyboard_focus_ring(ui::Context& ctx);

// False until set; a pointer press in this frame makes it false, otherwise a
// press of an arrow key or Tab makes it true; other keys keep it.
bool keyboard_focus_visible(ui::Context& ctx);

} // namespace quorvane::app::edit
