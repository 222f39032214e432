#include "app/src/edit/focus_ring.hpp"

#include "app/src/ui/context.hpp"

#include <algorithm>

namespace quorvane::app::edit {

namespace {

const ui::Id note_key = ui::Id::of("quorvane.focus-ring.target");
const ui::Id visible_key = ui::Id::of("quorvane.focus-ring.visible");
// The toolkit draws one window: its root viewport.
const ui::Id root_viewport = ui::Id::of("quorvane.viewport.root");

const ui::Id own_ring_key = ui::Id::of("quorvane.focus-ring.own");

struct FocusVisible {
    bool on = false;
};

struct OwnRing {
    std::uint64_t pass = 0;
    ui::Id widget{};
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

void note_own_focus_ring(ui::Context& ctx, ui::Id widget) {
    ctx.memory().insert_temp(own_ring_key, OwnRing{ctx.cumulative_pass_nr(), widget});
}

bool own_focus_ring_painted(const ui::Context& ctx, ui::Id widget) {
    const auto* ring = ctx.memory().get_temp<OwnRing>(own_ring_key);
    return ring != nullptr && ring->widget == widget && ring->pass == ctx.cumulative_pass_nr();
}

void show_keyboard_focus_ring(ui::Context& ctx) {
    ctx.memory().get_temp_or_default<FocusVisible>(visible_key).on = true;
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
