#include "app/src/app/hand/pan_zoom.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/document_area/document_area.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/focus.hpp"
#include "app/src/ui/layers.hpp"
#include "core/src/engine/page_queries.hpp"

namespace quorvane::app::app::hand {

namespace {

constexpr std::uint8_t primary_code = 0;
constexpr std::uint8_t middle_code = 2;

bool inside(const std::optional<ui::Rect>& rect, ui::Vec2 p) {
    return rect && p.x >= rect->min.x && p.x <= rect->max.x && p.y >= rect->min.y && p.y <= rect->max.y;
}

void end_drag(HandGestureState& state) {
    state.pan_button = no_pan_button;
    state.pan_dragging = 0;
    state.pan_simple_drag = false;
}

std::optional<std::uint8_t> button_code(ui::PointerButton b) {
    switch (b) {
    case ui::PointerButton::Primary: return primary_code;
    case ui::PointerButton::Middle: return middle_code;
    default: return std::nullopt;
    }
}

} // namespace

bool primary_drag_pans(std::uint8_t mode, bool simple_interface) {
    constexpr bool by_mode[6] = {false, true, true, false, true, true};
    return simple_interface && mode < 6 && by_mode[mode];
}

float zoom_after_click(float zoom, bool alt) {
    return zoom * (alt ? 0.8f : 1.25f);
}

GestureOutcome run_gestures(HandGestureState& state, const GestureInputs& inputs, std::span<const ui::Event> events) {
    GestureOutcome out;
    const auto reaches = [&](ui::Vec2 p) { return !inputs.press_reaches_page || inputs.press_reaches_page(p); };
    if (state.zoom_key_held) {
        for (const ui::Event& e : events) {
            if (e.kind == ui::Event::Kind::PointerButton && e.pressed && e.button == ui::PointerButton::Primary &&
                inside(inputs.gesture_rect, e.pos)) {
                out.zoom_clicks.push_back({e.pos, e.modifiers.alt || inputs.alt_down});
            }
        }
    }
    bool owned = false;
    for (const ui::Event& e : events) {
        switch (e.kind) {
        case ui::Event::Kind::PointerButton: {
            const auto code = button_code(e.button);
            if (e.pressed) {
                if (state.pan_button != no_pan_button || !code || !inside(inputs.gesture_rect, e.pos) ||
                    !reaches(e.pos)) {
                    break;
                }
                bool start = false;
                bool simple = false;
                if (*code == middle_code) {
                    start = true;
                } else if (state.pan_key_held || primary_drag_pans(inputs.mode, inputs.simple_interface)) {
                    start = true;
                    simple = !state.pan_key_held;
                }
                if (start) {
                    state.pan_button = *code;
                    state.pan_dragging = 1;
                    state.pan_last_pos = e.pos;
                    state.pan_simple_drag = simple;
                    owned = owned || !simple;
                }
            } else if (code && state.pan_button == *code) {
                if (state.pan_dragging == 1) {
                    out.delta += e.pos - state.pan_last_pos;
                }
                owned = owned || !state.pan_simple_drag;
                end_drag(state);
            }
            break;
        }
        case ui::Event::Kind::PointerMoved:
            if (state.pan_button != no_pan_button) {
                if (state.pan_dragging == 1) {
                    out.delta += e.pos - state.pan_last_pos;
                }
                state.pan_last_pos = e.pos;
                state.pan_dragging = 1;
                owned = owned || !state.pan_simple_drag;
            }
            break;
        case ui::Event::Kind::PointerGone:
            if (state.pan_button != no_pan_button) {
                state.pan_dragging = 0;
            }
            break;
        default:
            break;
        }
    }
    if (state.pan_button != no_pan_button && !owned) {
        const bool down = state.pan_button == primary_code ? inputs.primary_down : inputs.middle_down;
        if (!down) {
            end_drag(state);
        }
    }
    const bool drag_owns = state.pan_button != no_pan_button && !state.pan_simple_drag;
    out.pointer_taken = owned || state.pan_key_held || state.zoom_key_held || drag_owns;
    return out;
}

void update_temporary_keys(App& app, ui::Context& ctx) {
    HandGestureState& state = app.hand_gestures;
    const ui::InputState& input = ctx.input();
    const bool free_keyboard = !ctx.focus().focused().has_value();
    const bool space = input.key_down(ui::Key::Space) && free_keyboard;
    const bool ctrl = input.modifiers.ctrl || input.modifiers.command;
    const bool pan = space && !ctrl;
    if (state.pan_key_held && !pan) {
        // Released: what the held key did ends with it.
        state.pan_key_moved_view = false;
    }
    state.pan_key_held = pan;
    state.zoom_key_held = space && ctrl;
}

void run_hand_gestures(App& app, ui::Context& ctx) {
    HandGestureState& state = app.hand_gestures;
    state.pointer_taken = false;
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    const std::uint64_t pages = core::engine::document_page_count(*tab.document);
    const bool organize = app.mode == AppMode::Organize;
    GestureInputs inputs{
        .mode = static_cast<std::uint8_t>(app.mode),
        .simple_interface = app.preferences.interface_level == preferences::InterfaceLevel::Simple,
    };
    if (pages != 0) {
        if (organize) {
            const tabs::OrganizerGrid& grid = tab.organize.grid;
            if (!tab.organize.page_drag_active) {
                inputs.gesture_rect = grid.rect_known ? ui::Rect{{grid.min_x, grid.min_y}, {grid.max_x, grid.max_y}}
                                                      : ui::Rect{{1.0f, 1.0f}, {0.0f, 0.0f}};
            }
        } else {
            inputs.gesture_rect = tab.view.page_view.visible_rect;
        }
    }
    inputs.press_reaches_page = [&ctx](ui::Vec2 p) {
        const std::optional<ui::LayerId> layer = ctx.layer_id_at(p);
        return !layer || layer->order == ui::Order::Background;
    };
    const ui::InputState& input = ctx.input();
    inputs.alt_down = input.modifiers.alt;
    inputs.primary_down = input.pointer.button_down(ui::PointerButton::Primary);
    inputs.middle_down = input.pointer.button_down(ui::PointerButton::Middle);
    const GestureOutcome out = run_gestures(state, inputs, input.events);
    for (const ZoomClick& click : out.zoom_clicks) {
        document_area::set_view_zoom_at_anchor(tab, click.pos, zoom_after_click(tab.zoom, click.alt));
        ctx.request_repaint();
    }
    if (out.delta != ui::Vec2{}) {
        if (organize) {
            tab.organize.grid_scroll_y += out.delta.y;
        } else {
            tab.view.page_view.pending_scroll -= out.delta;
        }
        ctx.request_repaint();
        if (state.pan_key_held) {
            state.pan_key_moved_view = true;
        }
    }
    state.pointer_taken = out.pointer_taken;
}

} // namespace quorvane::app::app::hand
