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

namespace {

// The viewport's size: the room there is (or the content's size where the
// room is unbounded), shrunk to the content when asked, and never so small
// that scrolled content shows less than the minimum scrolled size.
Vec2 viewport_size(const ScrollArea& area, Rect avail, const ScrollState& state) {
    float vw = std::min(avail.width(), area.max_width.value_or(inf));
    float vh = std::min(avail.height(), area.max_height.value_or(inf));
    if (!std::isfinite(vw)) {
        vw = state.content_size.x;
    }
    if (!std::isfinite(vh)) {
        vh = state.content_size.y;
    }
    if (state.known) {
        if (area.horizontal && area.auto_shrink_x) {
            vw = std::min(vw, state.content_size.x);
        }
        if (area.vertical && area.auto_shrink_y) {
            vh = std::min(vh, state.content_size.y);
        }
    }
    if (area.vertical && state.known && state.content_size.y > vh) {
        vh = std::max(vh, std::min(area.min_scrolled_height, avail.height()));
    }
    if (area.horizontal && state.known && state.content_size.x > vw) {
        vw = std::max(vw, std::min(area.min_scrolled_width, avail.width()));
    }
    return Vec2{std::max(vw, 0.0f), std::max(vh, 0.0f)};
}

// The offset kept within the content, on the axes that scroll.
Vec2 clamp_offset(const ScrollArea& area, const ScrollState& state, Vec2 view, Vec2 o) {
    return Vec2{
        area.horizontal ? std::clamp(o.x, 0.0f, std::max(state.content_size.x - view.x, 0.0f))
                        : 0.0f,
        area.vertical ? std::clamp(o.y, 0.0f, std::max(state.content_size.y - view.y, 0.0f))
                      : 0.0f};
}

// The offset of this pass: animated towards its target, forced by the
// caller, or stuck to the bottom, then kept within the content.
void settle_offset(const ScrollArea& area, Context& ctx, ScrollState& state, Vec2 view) {
    if (state.anim_from) {
        const double now = ctx.input().time;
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
    if (area.scroll_offset_x) {
        state.offset.x = *area.scroll_offset_x;
    }
    if (area.scroll_offset_y) {
        state.offset.y = *area.scroll_offset_y;
    }
    if (area.stick_to_bottom && state.at_bottom && state.known) {
        state.offset.y = std::max(state.content_size.y - view.y, 0.0f);
    }
    if (state.known) {
        state.offset = clamp_offset(area, state, view, state.offset);
    }
}

// A request of the content to show a rectangle of it, taken when the
// rectangle lies in this area's content: the offset moves (animated when
// asked) to bring it into view.
void follow_scroll_target(
    const ScrollArea& area, Ui& ui, ScrollState& state, Vec2 view, Vec2 origin, Vec2 content_size) {
    Context& ctx = ui.ctx();
    auto& target = ctx.impl().scroll_target;
    if (!target || target->pass != ctx.cumulative_pass_nr()) {
        return;
    }
    const Rect t = target->rect.translate(-origin);
    const Rect content_rect = Rect::from_min_size({}, content_size);
    if (!content_rect.expand(1.0f).intersects(t) && !content_rect.contains(t.center())) {
        return;
    }
    Vec2 wanted = state.offset;
    if (area.vertical) {
        wanted.y = scroll_offset_for(state.offset.y, view.y, t.min.y, t.max.y, target->align);
    }
    if (area.horizontal) {
        wanted.x = scroll_offset_for(state.offset.x, view.x, t.min.x, t.max.x, target->align);
    }
    state.content_size = content_size;
    wanted = clamp_offset(area, state, view, wanted);
    if (wanted != state.offset) {
        const float animation_time = ui.style().animation_time;
        if (area.animated && animation_time > 0.0f) {
            state.anim_from = state.offset;
            state.anim_to = wanted;
            state.anim_start = ctx.input().time;
            state.anim_duration = animation_time;
        } else {
            state.offset = wanted;
        }
        ctx.request_repaint();
    }
    target.reset();
}

// The wheel, while the pointer is over the viewport; the scroll is used up
// only when the offset moved.
void apply_wheel(
    const ScrollArea& area,
    Ui& ui,
    Id sid,
    ScrollState& state,
    Rect viewport,
    Vec2 view,
    Vec2 content_size) {
    const Response hovered = ui.interact(viewport, sid.with("viewport"), Sense::hover());
    InputState& in = ui.ctx().input_mut();
    if (!hovered.contains_pointer() ||
        (in.smooth_scroll_delta.x == 0.0f && in.smooth_scroll_delta.y == 0.0f)) {
        return;
    }
    const Vec2 before = state.offset;
    state.content_size = content_size;
    state.offset = clamp_offset(
        area,
        state,
        view,
        state.offset - Vec2{
                           area.horizontal ? in.smooth_scroll_delta.x : 0.0f,
                           area.vertical ? in.smooth_scroll_delta.y : 0.0f});
    state.anim_from.reset();
    if (state.offset != before) {
        in.clear_scroll_delta();
    }
}

// One floating scroll bar, dragged to scroll, drawn over the viewport's edge
// when the content is longer than the viewport on that axis.
void scroll_bar(
    Ui& ui,
    Id sid,
    ScrollState& state,
    Rect viewport,
    Vec2 view,
    Vec2 content_size,
    bool is_vertical) {
    const ScrollStyle& ss = ui.style().spacing.scroll;
    const float content_len = is_vertical ? content_size.y : content_size.x;
    const float view_len = is_vertical ? view.y : view.x;
    if (content_len <= view_len + 0.5f || view_len <= 0.0f) {
        return;
    }
    const Id bar_id = sid.with(is_vertical ? "vbar" : "hbar");
    const float thickness = ss.bar_width;
    const Rect track =
        is_vertical
            ? Rect{{viewport.max.x - thickness - ss.bar_outer_margin, viewport.min.y}, {viewport.max.x - ss.bar_outer_margin, viewport.max.y}}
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
    const float w =
        active || !ss.floating ? thickness - 2.0f * ss.bar_inner_margin * 0.5f : ss.floating_width;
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
}

} // namespace

ScrollAreaOutput ScrollArea::show_viewport(Ui& ui, FunctionRef<void(Ui&, Rect)> content) const {
    Context& ctx = ui.ctx();
    const Id sid = id.is_null() ? ui.next_auto_id() : id;
    ScrollState state = ctx.memory().get_temp_or_default<ScrollState>(sid.with("scroll"));

    const Rect avail = ui.available_rect();
    const Vec2 view = viewport_size(*this, avail, state);
    const Rect viewport = Rect::from_min_size(avail.min, view);
    settle_offset(*this, ctx, state, view);

    // The content, laid out from the offset and clipped to the viewport.
    const Vec2 origin = viewport.min - state.offset;
    const Rect content_max =
        Rect::from_min_size(origin, {horizontal ? inf : view.x, vertical ? inf : view.y});
    Ui inner = ui.child_ui(content_max, Layout::top_down());
    inner.set_clip_rect(ui.clip_rect().intersect(viewport));
    content(inner, Rect::from_min_size(state.offset, view));
    Rect used = inner.min_rect();
    if (used.is_negative()) {
        used = Rect::from_min_size(origin, {});
    }
    const Vec2 content_size = max(used.max - origin, Vec2{});

    follow_scroll_target(*this, ui, state, view, origin, content_size);
    apply_wheel(*this, ui, sid, state, viewport, view, content_size);
    if (vertical) {
        scroll_bar(ui, sid, state, viewport, view, content_size, true);
    }
    if (horizontal) {
        scroll_bar(ui, sid, state, viewport, view, content_size, false);
    }

    if (!state.known || state.content_size != content_size) {
        ctx.request_repaint(); // the viewport follows the content's size
    }
    state.content_size = content_size;
    state.known = true;
    state.at_bottom = state.offset.y + view.y >= content_size.y - 1.0f;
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
