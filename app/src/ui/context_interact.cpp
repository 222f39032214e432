// Pointer, keyboard and assistive interaction with the widgets of a pass.
#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/response.hpp"

#include <algorithm>

namespace quorvane::app::ui {

namespace {

bool is_activation_key(const Event& e) {
    return e.kind == Event::Kind::Key && e.pressed &&
           (e.key == Key::Enter || e.key == Key::Space) && !e.modifiers.ctrl && !e.modifiers.alt &&
           !e.modifiers.command && !e.modifiers.mac_cmd;
}

} // namespace

Response
Context::interact(Rect rect, Rect clip, const LayerId& layer, Id id, Sense sense, bool enabled) {
    auto& impl = *impl_;
    auto& ia = impl.interaction;
    InputState& in = impl.input;

    Response r;
    r.ctx = this;
    r.id = id;
    r.rect = rect;
    r.interact_rect = rect.intersect(clip);
    r.layer = layer;
    r.sense = sense;
    r.enabled_ = enabled;

    impl.widgets.insert({id, layer, rect, r.interact_rect, sense, enabled});
    const bool layer_allowed = impl.allows_interaction(layer);
    if (sense.focusable && enabled && layer_allowed) {
        impl.focus.register_widget({id, rect, layer, false});
    }
    if (ia.active_id == id) {
        ia.active_seen = true;
    }

    const auto pos = in.pointer.latest_pos;
    const bool on_layer = pos && ia.top_layer && *ia.top_layer == layer;
    r.contains_pointer_ = pos && on_layer && layer_allowed && r.interact_rect.contains(*pos);
    if (!enabled) {
        return r;
    }
    // A widget laid out after this one in the previous pass, with a pointer
    // sense, lies on top of it where the pointer is.
    const bool covered = sense.interactive() && ia.top_under_pointer &&
                         *ia.top_under_pointer != id && impl.widgets_prev.get(id) != nullptr;
    const bool someone_else_active = ia.active_id && *ia.active_id != id;
    r.hovered_ = r.contains_pointer_ && !covered && !someone_else_active;
    if (r.hovered_) {
        r.hover_pos_ = pos;
    }

    // Presses: the first press of this pass that lands on the widget makes it active.
    if (sense.interactive() && layer_allowed && !ia.active_id) {
        for (const Event& e : in.events) {
            if (e.kind != Event::Kind::PointerButton || !e.pressed) {
                continue;
            }
            const bool inside = r.interact_rect.contains(e.pos) && impl.layer_at(e.pos) == layer &&
                                !(covered && pos && (e.pos - *pos).length() < 1.0f);
            if (!inside) {
                continue;
            }
            ia.active_id = id;
            ia.active_button = e.button;
            ia.active_seen = true;
            ia.press_origin = e.pos;
            // A widget that only drags starts dragging at once.
            ia.dragging = sense.drags && !sense.clicks;
            r.pressed_ = true;
            r.drag_started_ = ia.dragging;
            if (sense.focusable) {
                impl.focus.request(id);
                impl.focus.note_claimed_press();
            }
            break;
        }
    }

    if (ia.active_id == id) {
        r.is_pointer_button_down_on_ = in.pointer.button_down(ia.active_button);
        r.interact_pointer_pos_ = pos;
        if (!ia.dragging && sense.drags && pos &&
            (*pos - ia.press_origin).length() > detail::max_click_distance) {
            ia.dragging = true;
            r.drag_started_ = true;
        }
        bool released = false;
        for (const Event& e : in.events) {
            if (e.kind == Event::Kind::PointerButton && !e.pressed &&
                e.button == ia.active_button) {
                released = true;
                r.interact_pointer_pos_ = e.pos;
                if (!ia.dragging &&
                    (e.pos - ia.press_origin).length() > detail::max_click_distance) {
                    ia.dragging = sense.drags;
                }
                break;
            }
        }
        if (ia.dragging) {
            r.dragged_ = true;
            r.drag_delta_ = in.pointer.delta;
        }
        if (released) {
            if (ia.dragging) {
                r.drag_stopped_ = true;
            } else if (sense.clicks) {
                const bool moved =
                    pos && (*pos - ia.press_origin).length() > detail::max_click_distance;
                if (!moved) {
                    r.clicked_.at(static_cast<std::size_t>(ia.active_button)) = true;
                    if (ia.active_button == PointerButton::Primary) {
                        r.click_count_ = in.pointer.click_count;
                    }
                }
            }
        }
    }

    // Space or Enter on the focused widget is a primary click; the press is used up.
    if (sense.clicks && layer_allowed && impl.focus.has(id)) {
        const auto it = std::ranges::find_if(in.events, is_activation_key);
        if (it != in.events.end()) {
            in.events.erase(it);
            r.clicked_[0] = true;
            r.click_count_ = 1;
        }
    }
    // The assistive click action.
    for (auto it = in.events.begin(); it != in.events.end(); ++it) {
        if (it->kind == Event::Kind::A11yAction && it->target == id &&
            it->action == A11yActionKind::Click) {
            in.events.erase(it);
            r.clicked_[0] = true;
            r.click_count_ = 1;
            break;
        }
    }
    return r;
}

} // namespace quorvane::app::ui
