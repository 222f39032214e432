#include "app/src/ui/scroll_area.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::ui {

namespace {

struct ScrollState {
    Vec2 offset{};
    Vec2 content_size{};
    bool known = false;
    // Animated scrolling towards a target.
    std::optional<Vec2> anim_from{};
    Vec2 anim_to{};
    double anim_start = 0.0;
    float anim_duration = 0.0f;
    bool at_bottom = true;
};

constexpr float inf = std::numeric_limits<float>::infinity();

} // namespace

float scroll_offset_for(
    float offset, float viewport, float target_min, float target_max, std::optional<Align> align) {
    if (align) {
        const float f = *align == Align::Min ? 0.0f : (*align == Align::Center ? 0.5f : 1.0f);
        return target_min - f * (viewport - (target_max - target_min));
    }
    if (target_min < offset || target_max - target_min > viewport) {
        return target_min;
    }
    if (target_max > offset + viewport) {
        return target_max - viewport;
    }
    return offset;
}

ScrollAreaOutput ScrollArea::show(Ui& ui, FunctionRef<void(Ui&)> content) const {
    return show_viewport(ui, [&](Ui& inner, Rect) { content(inner); });
}

ScrollAreaOutput ScrollArea::show_rows(
    Ui& ui,
    float row_height,
    std::size_t total_rows,
    FunctionRef<void(Ui&, std::size_t, std::size_t)> content) const {
    return show_viewport(ui, [&](Ui& inner, Rect viewport) {
        const float spacing = inner.spacing().item_spacing.y;
        const float stride = std::max(row_height + spacing, 1.0f);
        const auto first =
            static_cast<std::size_t>(std::max(0.0f, std::floor(viewport.min.y / stride)));
        const auto end = std::min(
            total_rows,
            static_cast<std::size_t>(std::max(0.0f, std::ceil(viewport.max.y / stride))) + 1);
        const float total =
            total_rows == 0 ? 0.0f : static_cast<float>(total_rows) * stride - spacing;
        if (first < end) {
            inner.add_space(static_cast<float>(first) * stride);
            content(inner, first, end);
        }
        inner.set_min_height(total);
    });
}

ScrollAreaOutput ScrollArea::show_viewport(Ui& ui, FunctionRef<void(Ui&, Rect)> content) const {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const Id sid = id.is_null() ? ui.next_auto_id() : id;
    ScrollState state = ctx.memory().get_temp_or_default<ScrollState>(sid.with("scroll"));
    const double now = ctx.input().time;

    // The viewport.
    const Rect avail = ui.available_rect();
    float vw = std::min(avail.width(), max_width.value_or(inf));
    float vh = std::min(avail.height(), max_height.value_or(inf));
    if (!std::isfinite(vw)) {
        vw = state.content_size.x;
    }
    if (!std::isfinite(vh)) {
        vh = state.content_size.y;
    }
    if (state.known) {
        if (horizontal && auto_shrink_x) {
            vw = std::min(vw, state.content_size.x);
        }
        if (vertical && auto_shrink_y) {
            vh = std::min(vh, state.content_size.y);
        }
    }
    if (vertical && state.known && state.content_size.y > vh) {
        vh = std::max(vh, std::min(min_scrolled_height, avail.height()));
    }
    if (horizontal && state.known && state.content_size.x > vw) {
        vw = std::max(vw, std::min(min_scrolled_width, avail.width()));
    }
    vw = std::max(vw, 0.0f);
    vh = std::max(vh, 0.0f);
    const Rect viewport = Rect::from_min_size(avail.min, {vw, vh});

    // Offset: forced, animated, or kept.
    if (state.anim_from) {
        const float t = state.anim_duration > 0.0f
                            ? static_cast<float>((now - state.anim_start) / state.anim_duration)
                            : 1.0f;
        if (t >= 1.0f) {
            state.offset = state.anim_to;
            state.anim_from.reset();
        } else {
            state.offset =
                *state.anim_from + (state.anim_to - *state.anim_from) * std::clamp(t, 0.0f, 1.0f);
            ctx.request_repaint();
        }
    }
    if (scroll_offset_x) {
        state.offset.x = *scroll_offset_x;
    }
    if (scroll_offset_y) {
        state.offset.y = *scroll_offset_y;
    }
    if (stick_to_bottom && state.at_bottom && state.known) {
        state.offset.y = std::max(state.content_size.y - vh, 0.0f);
    }
    const auto clamp_offset = [&](Vec2 o) {
        return Vec2{
            horizontal ? std::clamp(o.x, 0.0f, std::max(state.content_size.x - vw, 0.0f)) : 0.0f,
            vertical ? std::clamp(o.y, 0.0f, std::max(state.content_size.y - vh, 0.0f)) : 0.0f};
    };
    if (state.known) {
        state.offset = clamp_offset(state.offset);
    }

    // Content.
    const Vec2 origin = viewport.min - state.offset;
    const Rect content_max =
        Rect::from_min_size(origin, {horizontal ? inf : vw, vertical ? inf : vh});
    Ui inner = ui.child_ui(content_max, Layout::top_down());
    inner.set_clip_rect(ui.clip_rect().intersect(viewport));
    const Rect visible = Rect::from_min_size(state.offset, {vw, vh});
    content(inner, visible);
    Rect used = inner.min_rect();
    if (used.is_negative()) {
        used = Rect::from_min_size(origin, {});
    }
    const Vec2 content_size = max(used.max - origin, Vec2{});

    // Requests from the content to show a rectangle.
    auto& target = ctx.impl().scroll_target;
    if (target && target->pass == ctx.cumulative_pass_nr()) {
        const Rect t = target->rect.translate(-origin);
        const Rect content_rect = Rect::from_min_size({}, content_size);
        if (content_rect.expand(1.0f).intersects(t) || content_rect.contains(t.center())) {
            Vec2 wanted = state.offset;
            if (vertical) {
                wanted.y = scroll_offset_for(state.offset.y, vh, t.min.y, t.max.y, target->align);
            }
            if (horizontal) {
                wanted.x = scroll_offset_for(state.offset.x, vw, t.min.x, t.max.x, target->align);
            }
            state.content_size = content_size;
            wanted = clamp_offset(wanted);
            if (wanted != state.offset) {
                if (animated && style.animation_time > 0.0f) {
                    state.anim_from = state.offset;
                    state.anim_to = wanted;
                    state.anim_start = now;
                    state.anim_duration = style.animation_time;
                } else {
                    state.offset = wanted;
                }
                ctx.request_repaint();
            }
            target.reset();
        }
    }

    // The wheel, while the pointer is over the viewport.
    const Response area = ui.interact(viewport, sid.with("viewport"), Sense::hover());
    InputState& in = ctx.input_mut();
    if (area.contains_pointer() &&
        (in.smooth_scroll_delta.x != 0.0f || in.smooth_scroll_delta.y != 0.0f)) {
        const Vec2 before = state.offset;
        state.content_size = content_size;
        state.offset = clamp_offset(
            state.offset - Vec2{
                               horizontal ? in.smooth_scroll_delta.x : 0.0f,
                               vertical ? in.smooth_scroll_delta.y : 0.0f});
        state.anim_from.reset();
        if (state.offset != before) {
            in.clear_scroll_delta();
        }
    }

    // Floating bars.
    const ScrollStyle& ss = style.spacing.scroll;
    const auto bar = [&](bool is_vertical) {
        const float content_len = is_vertical ? content_size.y : content_size.x;
        const float view_len = is_vertical ? vh : vw;
        if (content_len <= view_len + 0.5f || view_len <= 0.0f) {
            return;
        }
        const Id bar_id = sid.with(is_vertical ? "vbar" : "hbar");
        const float thickness = ss.bar_width;
        const Rect track = is_vertical ? Rect{{viewport.max.x - thickness - ss.bar_outer_margin, viewport.min.y}, {viewport.max.x - ss.bar_outer_margin, viewport.max.y}}
                                       : Rect{{viewport.min.x, viewport.max.y - thickness - ss.bar_outer_margin}, {viewport.max.x, viewport.max.y - ss.bar_outer_margin}};
        const Response r = ui.interact(track, bar_id, Sense{false, true, false});
        float& offset = is_vertical ? state.offset.y : state.offset.x;
        if (r.dragged()) {
            const float d = is_vertical ? r.drag_delta().y : r.drag_delta().x;
            offset = std::clamp(offset + d * content_len / view_len, 0.0f, content_len - view_len);
            state.anim_from.reset();
        }
        const float handle_len = std::max(view_len * view_len / content_len, ss.handle_min_length);
        const float handle_pos = (view_len - handle_len) * (offset / (content_len - view_len));
        const bool active = r.hovered() || r.dragged();
        const float opacity = r.dragged() ? ss.interact_handle_opacity
                                          : (active ? ss.active_handle_opacity
                                                    : std::max(ss.dormant_handle_opacity, 0.35f));
        const float w = active || !ss.floating ? thickness - 2.0f * ss.bar_inner_margin * 0.5f
                                               : ss.floating_width;
        const Rect handle =
            is_vertical
                ? Rect{{track.max.x - w, track.min.y + handle_pos}, {track.max.x, track.min.y + handle_pos + handle_len}}
                : Rect{
                      {track.min.x + handle_pos, track.max.y - w},
                      {track.min.x + handle_pos + handle_len, track.max.y}};
        const Color32 c = ss.foreground_color ? ui.visuals().widgets.inactive.fg_stroke.color
                                              : ui.visuals().widgets.inactive.bg_fill;
        Painter p = ui.painter().with_clip_rect(viewport);
        if (active && ss.active_background_opacity > 0.0f) {
            p.rect_filled(
                track,
                CornerRadius::same(thickness * 0.5f),
                ui.visuals().extreme_bg_color.gamma_multiply(ss.active_background_opacity));
        }
        p.rect_filled(handle, CornerRadius::same(w * 0.5f), c.gamma_multiply(opacity));
    };
    if (vertical) {
        bar(true);
    }
    if (horizontal) {
        bar(false);
    }

    if (!state.known || state.content_size != content_size) {
        ctx.request_repaint(); // the viewport follows the content's size
    }
    state.content_size = content_size;
    state.known = true;
    state.at_bottom = state.offset.y + vh >= content_size.y - 1.0f;
    ui.advance_after_rect(viewport, viewport);
    ctx.memory().put_widget_state(
        sid.with("scroll"), state, ctx.cumulative_pass_nr(), keep_for_long);

    ScrollAreaOutput out;
    out.id = sid;
    out.offset = state.offset;
    out.content_size = content_size;
    out.inner_rect = viewport;
    return out;
}

} // namespace quorvane::app::ui
