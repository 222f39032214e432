#include "app/src/edit/focus_ring.hpp"

#include "app/src/ui/context.hpp"

#include <algorithm>

namespace quorvane::app::edit {

namespace {

const ui::Id note_key = ui::Id::of("quorvane.focus-ring.target");
const ui::Id visible_key = ui::Id::of("quorvane.focus-ring.visible");
// The toolkit draws one window: its root viewport.
const ui::Id root_viewport = ui::Id::of("quorvane.viewport.root");

struct FocusVisible {
    bool on = false;
};

bool is_navigation_key(ui::Key key) {
    return key == ui::Key::ArrowDown || key == ui::Key::ArrowLeft || key == ui::Key::ArrowRight ||
           key == ui::Key::ArrowUp || key == ui::Key::Tab;
}

} // namespace

void note_focused_widget(ui::Context& ctx, ui::Id widget) {
    ctx.memory().insert_temp(note_key, FocusedWidgetNote{widget, root_viewport});
}

std::optional<FocusedWidgetNote> noted_focused_widget(const ui::Context& ctx) {
    const auto* note = ctx.memory().get_temp<FocusedWidgetNote>(note_key);
    if (note == nullptr) {
        return std::nullopt;
    }
    return *note;
}

bool keyboard_focus_visible(ui::Context& ctx) {
    const auto& events = ctx.input().events;
    const bool pointer_press = std::ranges::any_of(events, [](const ui::Event& e) {
        return e.kind == ui::Event::Kind::PointerButton && e.pressed;
    });
    const bool navigation_key = std::ranges::any_of(events, [](const ui::Event& e) {
        return e.kind == ui::Event::Kind::Key && e.pressed && is_navigation_key(e.key);
    });
    FocusVisible& flag = ctx.memory().get_temp_or_default<FocusVisible>(visible_key);
    if (pointer_press) {
        flag.on = false;
    } else if (navigation_key) {
        flag.on = true;
    }
    return flag.on;
}

} // namespace quorvane::app::edit
